/*
 * Checks the ad items against two ad libraries: a fake whose loads the test answers by hand, and
 * the simulator, which answers by its own clock. An item asks the library for a load, the
 * completion may arrive on another thread, and the item's state changes only once the main thread
 * has run it, so the tests let frames pass before they look. The network is handed to the platform
 * first, and the item is then given a plain pointer to it. The last test drives the simulator
 * directly, without an item or the frame loop.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/AdAdmob.h"
#include "platform/services/SimAdNetwork.h"
#include "tests/ads/AdsFixture.h"

namespace {

using AdEvent = AdBase::AdEvent;
using AdapterTest = AdsFixture;

// A library whose loads the test answers, from a thread of its own.
class FakeNetwork : public platform::AdNetwork {
public:
    struct Request {
        platform::AdFormat format;
        std::string unit;
        LoadCompletion completion;
        // The fake's clock at the moment of the request, used to measure the gap between a failure
        // and the next load.
        double at;
    };
    std::vector<Request> requests;
    // Simulated seconds, moved on by Tick alone, so the measured gaps do not depend on how fast
    // the test runs.
    double clock = 0;
    void SetTestDeviceIds(const std::vector<std::string>&) override {}
    void Initialize(std::function<void(const std::vector<platform::AdapterStatus>&)> done) override {
        // The callback runs on another thread, yet it has finished when Initialize returns because
        // of the join. One adapter reports ready and the other does not.
        std::thread([done] { done({{"sim.Adapter", true, ""}, {"sim.Other", false, ""}}); }).join();
    }
    void SetAppMuted(bool) override {}
    std::shared_ptr<platform::BannerView> CreateBanner(const std::string&, platform::BannerSize,
                                                       platform::BannerAnchor) override {
        return nullptr;
    }
    void Load(platform::AdFormat format, const std::string& unit, LoadCompletion completion) override {
        // Nothing is answered here. The request stays open until a test calls its completion, so
        // each test decides when and how a load ends.
        requests.push_back({format, unit, std::move(completion), clock});
    }
    void Tick(float dt) override { clock += dt; }
    // Answers the latest request with a no fill, on another thread.
    void FailLatest() {
        // A copy, so the stored request keeps its completion. After the join the failure has been
        // delivered, but the item still has to handle it on the main thread.
        auto c = requests.back().completion;
        std::thread([c] { c(nullptr, {3, "No fill."}); }).join();
    }
};

// Settings for an interstitial with priority 3 and 7 s between retries; only the number of tries
// differs between tests.
const std::map<std::string, std::string> Config(int retryTimes) {
    return {{"ad_opts", "full_on=1;retry_interval=7;retry_times=" + std::to_string(retryTimes)},
            {"admob_ids", "admob_f=unit-f"},
            {"full_opts", "admob_f=3"}};
}

// retry_times limits the loads in a row and not the repeats after the first: 3 gives three loads
// in all. The first load always goes out, so 0 and 1 both end with one.
TEST_F(AdapterTest, AFailingInterstitialRetriesUntilRetryTimesLoadsInARowFailed) {
    struct Case {
        int retryTimes;
        int loads;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.retryTimes);
        // gtest has already called SetUp once and calls TearDown at the end, so this pair gives
        // every case a fresh stage and keeps the calls balanced.
        TearDown();
        SetUp();
        ReadyConfig(Config(c.retryTimes));
        auto owned = std::make_unique<FakeNetwork>();
        // Taken before the move; afterwards the platform owns the network, and the reference holds
        // as long as that network stays installed.
        FakeNetwork& net = *owned;
        platform::SetAdNetwork(std::move(owned));
        auto item = std::make_shared<AdAdmob>(&net);
        AdSdk& sdk = SdkWith({item});
        item->Init(nullptr, item->eventCallback);
        EXPECT_EQ(item->retryTimes, c.retryTimes) << "the configuration replaces the built-in 5";
        EXPECT_EQ(item->priorityInterstitial, 3);
        item->RequestInterstitial();
        std::vector<double> failedAt;
        // Six rounds are more than the three loads expected at most, so an item that went on
        // retrying would show up in the count.
        for (int round = 0; round < 6; ++round) {
            if (static_cast<int>(net.requests.size()) <= round) break;
            failedAt.push_back(net.clock);
            net.FailLatest();
            // Counts the failures handled so far: 0 in the first round, 1 in the second. The
            // failure just delivered is not included yet.
            EXPECT_EQ(item->interstitialRetry, round) << "nothing changes before the main thread runs it";
            // Slightly more than the retry interval of 7 s, so a retry that is due has been sent
            // before the next round looks for it.
            Seconds(7.5f);
        }
        EXPECT_EQ(static_cast<int>(net.requests.size()), c.loads);
        // Compares each load with the failure before it: a failure at 7.5 s has to be followed by
        // a load near 14.5 s.
        for (size_t i = 1; i < net.requests.size(); ++i)
            EXPECT_NEAR(net.requests[i].at - failedAt[i - 1], 7.0, 0.1) << "retry " << i << " after retry_interval";
        EXPECT_EQ(item->interstitialRetry, c.loads);
        (void)sdk;
    }
}

TEST_F(AdapterTest, AnItemWithoutIdsReportsRequestsButNeverLoads) {
    ReadyConfig({{"ad_opts", "full_on=1;rewardedvideo_on=1"}, {"full_opts", "admob_f=2"}, {"video_opts", "admob_v=2"}});
    auto owned = std::make_unique<FakeNetwork>();
    FakeNetwork& net = *owned;
    platform::SetAdNetwork(std::move(owned));
    auto item = std::make_shared<AdAdmob2>(&net);
    std::vector<AdEvent> events;
    item->Init(nullptr, [&](AdBase*, AdEvent e) { events.push_back(e); });
    EXPECT_EQ(item->priorityInterstitial, 0) << "admob2 reads admob2_f, not admob_f";
    // Set by hand because the configuration left the priority at 0. The missing ids are then the
    // only thing that can hold the loads back.
    item->priorityInterstitial = item->priorityVideo = 1;
    item->RequestInterstitial();
    item->RequestVideo();
    EXPECT_TRUE(net.requests.empty());
    // The request events are sent even though nothing reached the library, so they do not prove
    // that a load was made.
    EXPECT_EQ(events, (std::vector<AdEvent>{AdEvent::interstitial_request, AdEvent::rewardvideo_request}));
}

TEST_F(AdapterTest, SetActiveFalseTakesALoadedItemOutOfEveryChoice) {
    // With no retries, the single request below is the only one the test has to answer.
    ReadyConfig(Config(0));
    auto owned = std::make_unique<FakeNetwork>();
    FakeNetwork& net = *owned;
    platform::SetAdNetwork(std::move(owned));
    auto item = std::make_shared<AdAdmob>(&net);
    AdSdk& sdk = SdkWith({item});
    item->Init(nullptr, item->eventCallback);
    item->RequestInterstitial();
    ASSERT_EQ(net.requests.size(), 1u);
    // A loaded ad that never shows: the fake answers with the simulator's ad object.
    platform::SimAdNetwork sim(platform::SimProfile{});
    std::shared_ptr<platform::FullScreenAd> ad;
    sim.Load(platform::AdFormat::Interstitial, "unit-f", [&](auto a, const auto&) { ad = a; });
    // Moves the simulator past its load delay. It is a local object that is not installed as the
    // network, so only this test advances it.
    sim.Tick(5);
    ASSERT_TRUE(ad);
    net.requests[0].completion(ad, {});
    // The completion is handled on the main thread during these frames; before that the item does
    // not count as loaded.
    Frames(2);
    ASSERT_TRUE(item->IsInterstitalLoaded());
    sdk.SetAdItemActive("admob", false);
    // The ad is loaded, but its item is switched off. Switching it on again makes the same ad
    // available without another load.
    EXPECT_FALSE(sdk.ShowInterstitial());
    sdk.SetAdItemActive("admob", true);
    EXPECT_TRUE(sdk.ShowInterstitial());
}

TEST_F(AdapterTest, MediationStartUpListsItsAdaptersAndStartsTheRequestsOnce) {
    ReadyConfig({{"ad_opts", "full_on=1;mediation=1"}, {"adm_provider", "admobm=1"},
                 {"admobm_ids", "admobm_f=unit-m"}, {"full_opts", "admobm_f=1"}});
    auto owned = std::make_unique<FakeNetwork>();
    FakeNetwork& net = *owned;
    platform::SetAdNetwork(std::move(owned));
    AdSdk& sdk = *AdSdk::Instance();
    // The factory is asked by name and returns null for the names this test does not use.
    sdk.Init(nullptr, [&](const std::string& name) -> std::shared_ptr<AdBase> {
        return name == "admobm" ? std::make_shared<AdAdmobM>(&net) : nullptr;
    }, true);
    Seconds(0.5f);
    EXPECT_TRUE(sdk.isAdInited);
    EXPECT_TRUE(sdk.isMediationInited);
    EXPECT_TRUE(sdk.isRequestAd);
    ASSERT_EQ(net.requests.size(), 1u) << "requests begin after the mediation start-up, once";
    EXPECT_EQ(net.requests[0].unit, "unit-m");
}

// The simulated library: worker-thread callbacks reach the game on the main thread only.
TEST_F(AdapterTest, SimulatedCallbacksFromTheWorkerArriveOnTheMainThread) {
    ReadyConfig({{"ad_opts", "full_on=1;rewardedvideo_on=1"},
                 {"admob_ids", "admob_f=f;admob_v=v"},
                 {"full_opts", "admob_f=1"},
                 {"video_opts", "admob_v=1"}});
    platform::SimProfile profile;
    std::string error;
    ASSERT_TRUE(platform::SimProfile::FromJson(
        R"({"seed": 3, "startDelay": 0.1, "default": {"fillRate": 1, "loadDelay": 0.2, "rewardSeconds": 1,
            "thread": "worker", "paidMicros": 4200, "adapterClass": "sim.Adapter"}})",
        profile, error))
        << error;
    auto owned = std::make_unique<platform::SimAdNetwork>(profile);
    platform::SimAdNetwork& sim = *owned;
    platform::SetAdNetwork(std::move(owned));
    const std::thread::id mainThread = std::this_thread::get_id();
    // Static because the listener is added once and never removed, while the test may run more
    // than once in a process. Its lambda captures nothing and can only reach statics, which is
    // also why the lists are cleared at the start of every run.
    static std::vector<std::string> paid;
    static std::vector<bool> onMain;
    paid.clear();
    onMain.clear();
    static std::thread::id expectedThread;
    expectedThread = mainThread;
    static bool listening = false;
    if (!listening) {
        listening = true;
        Messenger::AddListener(AdAdmob::Msg_AdAdmob_OnPaidEvent,
                               [](std::int64_t micros, std::string network, std::string format) {
                                   paid.push_back(format + ":" + network + ":" + std::to_string(micros));
                                   onMain.push_back(std::this_thread::get_id() == expectedThread);
                               });
    }
    auto item = std::make_shared<AdAdmob>(&sim);
    AdSdk& sdk = SdkWith({item});
    item->Init(nullptr, item->eventCallback);
    item->RequestInterstitial();
    item->RequestVideo();
    // Covers the start-up of 0.1 s and the load of 0.2 s, with time left for the main thread to
    // take over the results.
    Seconds(1);
    ASSERT_TRUE(item->IsInterstitalLoaded());
    ASSERT_TRUE(item->IsVideoLoaded());
    EXPECT_TRUE(sdk.ShowInterstitial());
    Seconds(0.5f);
    ASSERT_TRUE(sim.IsShowingFullScreen());
    sim.CloseShowing();
    Seconds(1);
    std::vector<bool> answers;
    sdk.ShowRewardedVideo([&](bool r) { answers.push_back(r); });
    // The reward is earned after 1 s of showing, so the ad is closed only after 1.5 s. Closing it
    // has to produce exactly one answer, and that answer is true.
    Seconds(1.5f);
    sim.CloseShowing();
    Seconds(0.5f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(paid, (std::vector<std::string>{"interstitial:sim.Adapter:4200", "reward_video:sim.Adapter:4200"}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
    // Makes sure that callbacks really came from the worker; otherwise the check for the main
    // thread would hold without proving anything.
    EXPECT_GT(sim.workerCallbacks(), 4);
}

// The simulated library holds a load asked for during its start-up until the start-up has
// completed; its own delay runs from then.
TEST_F(AdapterTest, SimulatedLoadsAskedForDuringTheStartUpWaitForIt) {
    // With a start-up the answer is due 0.25 s after the later of the request and the end of the
    // start-up. Asked at 0.5 s it comes at 1.25 s, and asked at 1.5 s it comes at 1.75 s. Without
    // a start-up there is nothing to wait for, so it comes at 0.25 s.
    struct Case {
        const char* name;
        bool start;      // the start-up is asked for at 0
        float askAt;     // when the load is asked for
        bool banner;
        double answerAt;
    };
    // Start-up 1 s, load 0.25 s.
    const Case cases[] = {
        {"never started", false, 0.0f, false, 0.25},
        {"asked with the start-up", true, 0.0f, false, 1.25},
        {"asked while it runs", true, 0.5f, false, 1.25},
        {"banner while it runs", true, 0.5f, true, 1.25},
        {"asked after it", true, 1.5f, false, 1.75},
    };
    platform::SimProfile profile;
    std::string error;
    ASSERT_TRUE(platform::SimProfile::FromJson(
        R"({"startDelay": 1, "startThread": "main", "default": {"fillRate": 1, "loadDelay": 0.25}})", profile, error))
        << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SimAdNetwork sim(profile);
        // -1 means that it has not happened yet.
        double startedAt = -1, answeredAt = -1;
        bool filled = false, answerAfterStart = false;
        // Shared by both kinds of ad. The order is judged at the moment of the answer, since
        // afterwards startedAt is set either way.
        auto answered = [&](bool fill) {
            answeredAt = sim.now();
            filled = fill;
            answerAfterStart = !c.start || startedAt >= 0;
        };
        if (c.start) sim.Initialize([&](const auto&) { startedAt = sim.now(); });
        // Kept outside the loop, so the banner still exists when its answer arrives several steps
        // later.
        std::shared_ptr<platform::BannerView> banner;
        bool asked = false;
        // Sixty steps of 0.05 s make 3 s, well past the latest answer expected at 1.75 s.
        for (int step = 0; step < 60; ++step) {
            // The small margin absorbs rounding: ten steps of 0.05 may add up to slightly less
            // than 0.5 and would otherwise delay the request by a step.
            if (!asked && sim.now() >= c.askAt - 1e-6) {
                asked = true;
                if (c.banner) {
                    banner = sim.CreateBanner("b", {}, platform::BannerAnchor::Bottom);
                    banner->onLoaded = [&] { answered(true); };
                    banner->Load();
                } else {
                    sim.Load(platform::AdFormat::Interstitial, "f",
                             [&](std::shared_ptr<platform::FullScreenAd> ad, const platform::AdError&) { answered(ad != nullptr); });
                }
            }
            sim.Tick(0.05f);
        }
        if (c.start) EXPECT_NEAR(startedAt, 1.0, 0.03);
        // The tolerance is smaller than one step of 0.05 s, so an answer that comes a step too
        // early or too late fails.
        EXPECT_NEAR(answeredAt, c.answerAt, 0.03);
        EXPECT_TRUE(filled);
        EXPECT_TRUE(answerAfterStart) << "the answer comes after the start-up's";
    }
}

}  // namespace
