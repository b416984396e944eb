/*
 * Follows an event from the call to the line on disk, in two stages. The spool tests come first
 * and check how lines are held, bounded, dropped and appended, each in a folder it removes itself.
 * The manager tests use the shared fixture and check which service gets an event and in what form.
 * Init is the turning point for them: what is sent before it waits in the manager, so the order of
 * InitBoth and the calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AnalyticsFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "platform/services/JsonLinesSpool.h"
#include "services/EventDefine.h"
#include "services/FirebaseAnalytics.h"
#include "services/GaAnalytics.h"

using Strings = std::vector<std::string>;

namespace {

// ------------------------------------------------------------------ the spool

std::vector<std::string> FileLines(const std::filesystem::path& file) {
    // A file that is missing gives an empty list, which the first spool test relies on while the
    // gate is held.
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Takes one spool through its three gates: Hold keeps lines in memory, Open writes them and what
// was held, Closed throws them away.
TEST(JsonLinesSpoolTest, GateHoldsWritesOrDrops) {
    auto dir = nf_test::UseFreshDataDir("spool", false);
    using Gate = platform::JsonLinesSpool::Gate;
    {
        platform::JsonLinesSpool spool(dir / "a" / "x.jsonl", Gate::Hold);
        spool.Write("1");
        // The line break inside the entry has to become a blank, or one entry would turn into two
        // lines and break the format of the file.
        spool.Write("2\nnext");
        // A flush while held neither writes nor loses anything: both entries are still there when
        // the gate opens.
        spool.Flush();
        EXPECT_TRUE(FileLines(spool.File()).empty()) << "nothing is written while held";
        spool.SetGate(Gate::Open);
        spool.Write("3");
        spool.Flush();
        EXPECT_EQ(FileLines(spool.File()), (Strings{"1", "2 next", "3"}));
        spool.SetGate(Gate::Closed);
        spool.Write("4");
        spool.Flush();
        // Still the three lines from before: closing stops new entries but does not touch what is
        // written.
        EXPECT_EQ(FileLines(spool.File()).size(), 3u);
    }
    {
        // A refusal forgets what was held.
        platform::JsonLinesSpool spool(dir / "b.jsonl", Gate::Hold);
        spool.Write("held");
        // Closing clears the held entry, so opening the gate again afterwards does not bring it
        // back.
        spool.SetGate(Gate::Closed);
        spool.SetGate(Gate::Open);
        spool.Write("after");
        spool.Flush();
        EXPECT_EQ(FileLines(spool.File()), Strings{"after"});
    }
    std::filesystem::remove_all(dir);
}

TEST(JsonLinesSpoolTest, BoundedHoldDropsTheOldestAndAppendsAcrossRuns) {
    auto dir = nf_test::UseFreshDataDir("spool", false);
    using Gate = platform::JsonLinesSpool::Gate;
    const auto file = dir / "x.jsonl";
    {
        // With room for three, the five writes push out 1 and 2, which gives a drop count of 2 and
        // leaves 3, 4 and 5.
        platform::JsonLinesSpool spool(file, Gate::Hold, 3);
        for (int i = 1; i <= 5; ++i) spool.Write(std::to_string(i));
        EXPECT_EQ(spool.Dropped(), 2u);
        spool.SetGate(Gate::Open);
    }  // the destructor writes what is queued
    EXPECT_EQ(FileLines(file), (Strings{"3", "4", "5"}));
    {
        // Without a gate argument the spool writes straight away. It adds to the existing file, so
        // 6 follows the lines of the first spool.
        platform::JsonLinesSpool spool(file);
        spool.Write("6");
    }
    EXPECT_EQ(FileLines(file), (Strings{"3", "4", "5", "6"}));
    std::filesystem::remove_all(dir);
}

TEST(JsonLinesSpoolTest, UnwritableFileIsLoggedAndCounted) {
    auto dir = nf_test::UseFreshDataDir("spool", false);
    // A plain file takes the place of the folder, so the path below it cannot be created. Unlike a
    // read-only folder, this also stops an account with full rights.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    engine::LogCapture log;
    {
        platform::JsonLinesSpool spool(dir / "blocker" / "x.jsonl");
        spool.Write("lost");
        spool.Flush();
        // The entry that could not be written counts as dropped, just like one pushed out by the
        // bound.
        EXPECT_EQ(spool.Dropped(), 1u);
    }
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "cannot append"));
    std::filesystem::remove_all(dir);
}

// ------------------------------------------------------------------ dispatch

using AnalyticsManagerTest = AnalyticsFixture;

TEST_F(AnalyticsManagerTest, EachKindOfEventReachesTheRightServices) {
    InitBoth();
    auto& am = AnalyticsManager::Instance();
    am.OnEvent("Leaderboard:Show");
    am.OnEvent("Level_Start");
    am.OnEvent("Level_Complete", 120.0f);
    am.OnEvent("BestScore", std::string("300_400"));
    // The game-analytics id skips the empty b and ends after five parts, name included, so f is
    // cut off: Mixed:x:y:z:w. The app service takes all six values, the empty one too.
    am.OnEvent("Mixed", AnalyticsValues{{"a", "x"}, {"b", ""}, {"c", "y"}, {"d", "z"}, {"e", "w"}, {"f", "v"}});
    // An event with an empty set of values is sent to neither service, so it appears in neither
    // list below.
    am.OnEvent("Nothing", AnalyticsValues{});
    // A name with a colon goes to game analytics alone, as with Leaderboard:Show above.
    am.OnEvent("Only:GA", AnalyticsValues{{"k", "v"}});
    am.StartLevel("C1_01", "L00007");
    am.FinishLevel("C1_01", "L00007");
    // This form has a score and no second level, hence the two blanks in the expected text.
    am.FinishLevel("Classic", 930);
    am.FailLevel("C2_01", "L00002");
    // The dots are taken out of the package name for both services.
    am.OnAdRecommendEvent(EventDefine::AD_RECOMMEND_ICON, "com.zelto.other");

    EXPECT_EQ(GaShort(), (Strings{
                             "design Leaderboard:Show",
                             "design Level_Start",
                             "design Level_Complete=120",
                             "design BestScore:300_400",
                             "design Mixed:x:y:z:w",
                             "design Only:GA:v",
                             "progression Start C1_01 L00007",
                             "progression Complete C1_01 L00007",
                             "progression Complete Classic  930",
                             "progression Fail C2_01 L00002",
                             "design AD_RECOMMEND_ICON:comzeltoother",
                         }));
    EXPECT_EQ(AppShort(), (Strings{
                              R"(Level_Start {})",
                              R"(Level_Complete {"Level_Complete":120.0})",
                              R"(BestScore {"BestScore":"300_400"})",
                              R"(Mixed {"a":"x","b":"","c":"y","d":"z","e":"w","f":"v"})",
                              R"(AD_RECOMMEND_ICON {"AD_RECOMMEND_ICON":"comzeltoother"})",
                          }));
}

TEST_F(AnalyticsManagerTest, ModeSelectsOneBackEnd) {
    InitBoth();
    auto& am = AnalyticsManager::Instance();
    // Naming a mode limits the event to that back end; the calls without one in the test above go
    // to both.
    am.OnEvent("OnlyApp", AnalyticsManager::Mode::Firebase);
    am.OnEvent("OnlyGa", 2.0f, AnalyticsManager::Mode::GA);
    EXPECT_EQ(GaShort(), Strings{"design OnlyGa=2"});
    EXPECT_EQ(AppShort(), Strings{"OnlyApp {}"});
    // No Umeng back end is among the default items, so the list is empty, while Undefine works as
    // the choice of all items and gives both.
    EXPECT_EQ(am.GetAnalyticsItems(AnalyticsManager::Mode::Umeng).size(), 0u);
    EXPECT_EQ(am.GetAnalyticsItems(AnalyticsManager::Mode::Undefine).size(), 2u);
}

TEST_F(AnalyticsManagerTest, AppBackEndOffWhenItsDependencyCheckFailed) {
    // The false stands for the failed check. The app back end is still in the list but writes
    // nothing, and it must not keep game analytics from getting the event.
    AnalyticsManager::Instance().Init({std::make_shared<GaAnalytics>(), std::make_shared<FirebaseAnalytics>(false)});
    AnalyticsManager::Instance().OnEvent("Level_Start");
    EXPECT_EQ(GaShort(), Strings{"design Level_Start"});
    EXPECT_TRUE(App().empty());
}

// An event name is split into the form and what happened, and the network goes last: banner_show
// from admob becomes ADBanner:Open:admob. Several names can mean the same action, as show and
// opened both give Open, and names without an entry are dropped without a line.
TEST_F(AnalyticsManagerTest, AdEventsAndErrorsMapByTable) {
    InitBoth();
    auto& am = AnalyticsManager::Instance();
    struct Case {
        const char* event;
        const char* ga;  // nullptr: nothing is sent
    } cases[] = {
        {"banner_request", "ADBanner:Request:admob"},         {"banner_show", "ADBanner:Open:admob"},
        {"banner_failed", "ADBanner:Fail:admob"},             {"interstitial_opened", "ADInterstitial:Open:admob"},
        {"interstitial_click", "ADInterstitial:Click:admob"}, {"rewardvideo_finished", "ADRewardVideo:Finished:admob"},
        {"rewardvideo_click", "ADRewardVideo:Click:admob"},   {"interstitial_show_success", nullptr},
        {"rectangle_loaded", nullptr},
    };
    // Grows in the order of the calls and is compared once at the end, so a line for an event that
    // should send nothing would shift the list and fail.
    Strings expected;
    for (const auto& c : cases) {
        am.OnAdEvent("admob", c.event);
        if (c.ga) expected.push_back(std::string("design ") + c.ga);
    }
    struct Error {
        const char* error;
        const char* ga;
    } errors[] = {
        {"fetch_remoteconfig_error", "SdkError:Remoteconfig_Fetch"},
        {"interstitial_show_nofill", "SdkError:ShowInti_Nofill"},
        {"rewardvideo_show_nofill", "SdkError:ShowRewardVideo_Nofill"},
        {"rewardinti_show_nofill", nullptr},
    };
    for (const auto& e : errors) {
        am.OnAdSdkErrorEvent(e.error);
        if (e.ga) expected.push_back(std::string("design ") + e.ga);
    }
    EXPECT_EQ(GaShort(), expected);
    // The app-analytics service gets the form as the name and the action as the parameter.
    const Strings app = AppShort();
    ASSERT_FALSE(app.empty());
    EXPECT_EQ(app.front(), R"(ADBanner {"Request":"admob"})");
    // The SDK errors go to game analytics alone.
    for (const auto& line : app) EXPECT_EQ(line.find("SdkError"), std::string::npos) << line;
}

// Three calls are made before Init and have to come out first, in their order, ahead of the one
// made after it.
TEST_F(AnalyticsManagerTest, EventsBeforeInitArriveInOrderAtInit) {
    auto& am = AnalyticsManager::Instance();
    am.OnEvent("first_game_start");
    am.OnEvent("Guide_0:Start");
    am.StartLevel("Classic");
    EXPECT_TRUE(Ga().empty());
    EXPECT_EQ(am.PendingCount(), 3u);
    InitBoth();
    am.OnEvent("after");
    EXPECT_EQ(GaShort(), (Strings{"design first_game_start", "design Guide_0:Start", "progression Start Classic ",
                                  "design after"}));
    // The held events obey the same rules as live ones: the name with a colon and the level start
    // do not reach the app service.
    EXPECT_EQ(AppShort(), (Strings{"first_game_start {}", "after {}"}));
    EXPECT_EQ(am.PendingCount(), 0u);
}

TEST_F(AnalyticsManagerTest, EarlyEventsAreBoundedKeepingTheNewest) {
    auto& am = AnalyticsManager::Instance();
    // Ten more than the limit, so e0 to e9 are given up and e10 is the oldest that remains.
    const int sent = static_cast<int>(AnalyticsManager::kPendingLimit) + 10;
    // The chosen mode has to be kept along with the waiting event.
    for (int i = 0; i < sent; ++i) am.OnEvent("e" + std::to_string(i), AnalyticsManager::Mode::GA);
    EXPECT_EQ(am.PendingCount(), AnalyticsManager::kPendingLimit);
    InitBoth();
    const Strings ga = GaShort();
    ASSERT_EQ(ga.size(), AnalyticsManager::kPendingLimit);
    EXPECT_EQ(ga.front(), "design e10");
    EXPECT_EQ(ga.back(), "design e" + std::to_string(sent - 1));
}

TEST_F(AnalyticsManagerTest, CallsFromAnotherThreadRunOnTheMainThread) {
    InitBoth();
    // The join makes sure the call has been made before anything is checked. What is then still
    // missing is missing because it waits in the queue, not because the thread was slow.
    std::thread([] { AnalyticsManager::Instance().OnEvent("from_ad_thread"); }).join();
    EXPECT_TRUE(GaShort().empty());
    EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);
    // Run from the test's thread, which the fixture has marked as the main one.
    MainThreadQueue::Drain();
    EXPECT_EQ(GaShort(), Strings{"design from_ad_thread"});
}

TEST_F(AnalyticsManagerTest, PlayTimeFollowsTheGameClockOncePerRun) {
    InitBoth();
    auto& am = AnalyticsManager::Instance();
    // 1199.9 s is just short of 20 minutes. 1860 s is 31 minutes and passes two marks in one step,
    // 2400 s hits the 40 minutes exactly, and neither 2000 s nor 5000 s adds a mark.
    struct Step {
        double clock;  // game seconds at this frame
        Strings sent;
    } steps[] = {
        {1199.9, {}},
        {1860, {"design GameTimeMore20Min", "design GameTimeMore30Min"}},
        {2000, {}},
        {2400, {"design GameTimeMore40Min"}},
        {5000, {}},
    };
    Strings all;
    for (const auto& s : steps) {
        engine::Time::Reset();
        engine::Time::BeginFrame(static_cast<float>(s.clock), s.clock);
        am.LogGameTimeSpan();
        // The file keeps the lines of earlier steps, so the expectation grows with it; a mark sent
        // twice would make the lists differ.
        all.insert(all.end(), s.sent.begin(), s.sent.end());
        EXPECT_EQ(GaShort(), all) << "at " << s.clock;
    }
}

// A call before Init must not use the marks up. At 2500 s the 20, 30 and 40 minute marks are all
// due, and the first call after Init sends the three of them.
TEST_F(AnalyticsManagerTest, PlayTimeWaitsForInit) {
    engine::Time::BeginFrame(2500.0f, 2500.0);
    AnalyticsManager::Instance().LogGameTimeSpan();
    InitBoth();
    EXPECT_TRUE(GaShort().empty());
    AnalyticsManager::Instance().LogGameTimeSpan();
    EXPECT_EQ(GaShort().size(), 3u);
}

TEST_F(AnalyticsManagerTest, CustomDimensionsAreStoredOnceAndResentEachStart) {
    InitBoth();
    auto& am = AnalyticsManager::Instance();
    am.SetCustomDimension01("payer", true);
    // The same value again must not be stored twice, and the false given to slot 2 below must
    // leave that slot empty.
    am.SetCustomDimension01("payer", true);
    am.SetCustomDimension03("tablet", true);
    am.SetCustomDimension02("seen", false);
    EXPECT_FALSE(engine::Prefs().HasKey(AnalyticsManager::PrefsKey_CustomDimension)) << "saved on pause only";
    // Writes the dimensions to the store, where the next run finds them.
    am.OnPause();
    const std::string saved = engine::Prefs().GetString(AnalyticsManager::PrefsKey_CustomDimension);
    auto j = nlohmann::json::parse(saved);
    EXPECT_EQ(j["customDimension01"], nlohmann::json({"payer"}));
    EXPECT_EQ(j["customDimension03"], nlohmann::json({"tablet"}));
    EXPECT_TRUE(j["customDimension02"].empty());

    NewRun();
    // The old lines and the service that wrote them both go, so that what is read below comes from
    // the new start alone.
    std::filesystem::remove(dir / "analytics" / "ga.jsonl");
    platform::SetGameAnalytics(nullptr);
    InitBoth();
    Strings dims;
    // Keeps the dimension lines, which the short form leaves out, as slot=value. Slot 2 sends
    // nothing, as it holds no value.
    for (const auto& l : Ga())
        if (l["kind"] == "dimension") dims.push_back(std::to_string(l["slot"].get<int>()) + "=" + l["value"].get<std::string>());
    EXPECT_EQ(dims, (Strings{"1=payer", "3=tablet"}));
    // A dimension added in this run joins what was stored.
    AnalyticsManager::Instance().SetCustomDimension01("veteran", true);
    // Saves again, and the stored list has to hold the old value followed by the new one: a run
    // that forgot the loaded values would overwrite them.
    AnalyticsManager::Instance().OnPause();
    j = nlohmann::json::parse(engine::Prefs().GetString(AnalyticsManager::PrefsKey_CustomDimension));
    EXPECT_EQ(j["customDimension01"], nlohmann::json({"payer", "veteran"}));
}

TEST_F(AnalyticsManagerTest, NothingIsWrittenBeforeConsentAndNothingAfterARefusal) {
    struct Case {
        platform::AnalyticsConsent answer;
        bool written;
    } cases[] = {{platform::AnalyticsConsent::Granted, true}, {platform::AnalyticsConsent::Refused, false}};
    for (const auto& c : cases) {
        // Takes back the granted consent of the set-up and, with the folder removed below, gives
        // both answers the same empty start.
        ResetAll(platform::AnalyticsConsent::Unknown);
        std::filesystem::remove_all(dir / "analytics");
        InitBoth();
        AnalyticsManager::Instance().OnEvent("Level_Start");
        // A pause before the answer must not force the held lines out either.
        AnalyticsManager::Instance().OnPause();
        // Asks for the file itself and not for its lines, since even an empty file would be a
        // trace left before consent.
        EXPECT_FALSE(std::filesystem::exists(dir / "analytics" / "ga.jsonl"));
        EXPECT_FALSE(std::filesystem::exists(dir / "analytics" / "app.jsonl"));
        platform::SetAnalyticsConsent(c.answer);
        AnalyticsManager::Instance().OnEvent("Level_Complete", 5.0f);
        if (c.written) {
            // The event from before the answer arrives as well, ahead of the one after it. With a
            // refusal both are lost.
            EXPECT_EQ(GaShort(), (Strings{"design Level_Start", "design Level_Complete=5"}));
            EXPECT_EQ(AppShort().size(), 2u);
        } else {
            EXPECT_TRUE(Ga().empty());
            EXPECT_TRUE(App().empty());
        }
    }
}

// The price 1.995 makes 199.5 cents and has to be rounded to 200; cutting the fraction off would
// give 199.
TEST_F(AnalyticsManagerTest, BusinessEventCountsCents) {
    InitBoth();
    AnalyticsManager::Instance().BusinessEvent("coins_100", "USD", 1, 1.995f, "r1");
    const auto ga = Ga();
    ASSERT_FALSE(ga.empty());
    const auto& b = ga.back();
    EXPECT_EQ(b["kind"], "business");
    EXPECT_EQ(b["amount"], 200);
    EXPECT_EQ(b["cartType"], "GooglePlay");
    EXPECT_EQ(b["itemType"], "coins_100");
    const auto app = App();
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0]["name"], "purchase");
    // The receipt handed in as "r1" must not show up in the app service's line.
    EXPECT_FALSE(app[0]["params"].contains("receipt"));
    // Here the amount is the third argument, 1, and not the price in cents as in the
    // game-analytics line.
    EXPECT_EQ(app[0]["params"]["amount"], 1);
}

}  // namespace
