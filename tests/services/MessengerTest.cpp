/*
 * Exercises the process-wide message table: listeners are added under a name, and a broadcast runs
 * them with its arguments. The first listener for a name fixes the signature that later listeners
 * and broadcasts must match. Tests leave listeners registered whose lambdas refer to the tests'
 * own locals, so broadcasting a name from an earlier test would call into a finished one.
 */
#include <gtest/gtest.h>

#include "services/Messenger.h"

namespace {

// The broadcaster is process-wide: each test uses names of its own.
TEST(MessengerTest, ListenersRunInOrderOncePerAddition) {
    std::vector<std::string> calls;
    std::function<void()> twice = [&] { calls.push_back("twice"); };
    Messenger::AddListener("order.ready", twice);
    Messenger::AddListener("order.ready", [&] { calls.push_back("second"); });
    Messenger::AddListener("order.ready", twice);
    Messenger::Broadcast("order.ready");
    EXPECT_EQ(calls, (std::vector<std::string>{"twice", "second", "twice"}));
}

TEST(MessengerTest, ArgumentsReachTheirListeners) {
    double value = 0;
    std::string network, format;
    Messenger::AddListener("args.paid", [&](double v, std::string n, std::string f) {
        value = v;
        network = n;
        format = f;
    });
    // The types are spelled out because literals would be deduced as character pointers, while the
    // listener takes std::string.
    Messenger::Broadcast<double, std::string, std::string>("args.paid", 0.0042, "admob", "Banner");
    EXPECT_DOUBLE_EQ(value, 0.0042);
    EXPECT_EQ(network, "admob");
    EXPECT_EQ(format, "Banner");
    int seen = 0;
    Messenger::AddListener("args.one", [&](int n) { seen += n; });
    Messenger::Broadcast("args.one", 5);
    EXPECT_EQ(seen, 5);
}

TEST(MessengerTest, AListenerOfAnotherSignatureIsRefusedAndTheTableStays) {
    int calls = 0;
    Messenger::AddListener("mismatch.ready", [&] { ++calls; });
    try {
        Messenger::AddListener("mismatch.ready", [&](int) { ++calls; });
        // FAIL returns from the test, so the checks after the handler run only when the right
        // exception was thrown.
        FAIL() << "no listener error";
    } catch (const Messenger::ListenerException& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("Attempting to add listener with inconsistent signature for event type mismatch.ready. "
                            "Current listeners have type "),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("and listener being added has type"), std::string::npos) << text;
    }
    EXPECT_EQ(Messenger::ListenerCount("mismatch.ready"), 1u);
    Messenger::Broadcast("mismatch.ready");
    EXPECT_EQ(calls, 1);
}

TEST(MessengerTest, BroadcastsToNobodyDoNothingAndWrongArgumentsThrow) {
    EXPECT_NO_THROW(Messenger::Broadcast("nobody.listens"));
    EXPECT_NO_THROW(Messenger::Broadcast("nobody.listens", 3));
    Messenger::AddListener("typed.event", [](int) {});
    try {
        Messenger::Broadcast("typed.event");
        FAIL() << "no broadcast error";
    } catch (const Messenger::BroadcastException& e) {
        EXPECT_STREQ(e.what(),
                     "Broadcasting message \"typed.event\" but listeners have a different signature than the "
                     "broadcaster.");
    }
    // A double would convert to the listener's int, yet it is refused: types are matched, not
    // converted.
    EXPECT_THROW(Messenger::Broadcast("typed.event", 2.0), Messenger::BroadcastException);
}

TEST(MessengerTest, AListenerAddedDuringABroadcastWaitsForTheNext) {
    int later = 0;
    // The outer listener runs in both broadcasts and adds an inner one each time. The second
    // broadcast finds one inner listener from the first, so later is 1, not 2.
    Messenger::AddListener("reentry.event", [&] { Messenger::AddListener("reentry.event", [&] { ++later; }); });
    Messenger::Broadcast("reentry.event");
    EXPECT_EQ(later, 0);
    Messenger::Broadcast("reentry.event");
    EXPECT_EQ(later, 1);
}

TEST(MessengerTest, CleanupKeepsOnlyPermanentNames) {
    Messenger::AddListener("cleanup.kept", [] {});
    Messenger::AddListener("cleanup.dropped", [] {});
    // The list is shared static state, so it is emptied again right after Cleanup().
    Messenger::permanentMessages = {"cleanup.kept"};
    Messenger::Cleanup();
    Messenger::permanentMessages.clear();
    EXPECT_EQ(Messenger::ListenerCount("cleanup.kept"), 1u);
    EXPECT_EQ(Messenger::ListenerCount("cleanup.dropped"), 0u);
    // A dropped name may be taken up with another signature.
    EXPECT_NO_THROW(Messenger::AddListener("cleanup.dropped", [](int) {}));
}

}  // namespace
