/*
 * Plays games and ad payments through BlockAnalytics and DidIdeRira and compares, event by event,
 * what the two analytics services recorded. InitBoth() makes those services ready, and Ba().Init()
 * then settles whether the player is new and how many games count as completed. That count and the
 * unreported ad revenue are kept in the stored preferences, and NewRun() stands for a restart that
 * finds them again. The singletons live as long as the process, so a test that changes one outside
 * the fixture has to put it back.
 */
#include <gtest/gtest.h>

#include <thread>

#include "AnalyticsFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "progress/PlayerManager.h"
#include "progress/ZeltoPlayerPrefs.h"
#include "services/DidIdeRira.h"
#include "services/ZeltoGameAnalytics.h"

using Strings = std::vector<std::string>;

namespace {

using BlockAnalyticsTest = AnalyticsFixture;

BlockAnalytics& Ba() { return BlockAnalytics::Instance(); }

// The lowest band begins just above its number, the others at theirs: 550 gives none and 551 gives
// Score550, but 1000 already gives Score1000. A score gets one band at most, so 1500 reports
// Score1500 alone. No level is started here, and no first-game event is expected either.
TEST_F(BlockAnalyticsTest, ScoreBandsStartAbove550) {
    struct Case {
        int score;
        const char* band;  // nullptr: none
    } cases[] = {{0, nullptr},       {550, nullptr},      {551, "Score550"},   {999, "Score550"},
                 {1000, "Score1000"}, {1499, "Score1000"}, {1500, "Score1500"}, {4000, "Score1500"}};
    InitBoth();
    Ba().Init();
    Strings expected;
    for (const auto& c : cases) {
        Ba().FinishClassicLevel(c.score);
        expected.push_back("design Level_Complete=" + std::to_string(c.score));
        if (c.band) expected.push_back(std::string("design ") + c.band);
    }
    EXPECT_EQ(GaShort(), expected);
    // Each finish counts as one game whatever its score, so the eight cases give eight.
    EXPECT_EQ(Ba().GetCompleteGame(), static_cast<int>(std::size(cases)));
}

// The lower end belongs to the band: 300 falls in 300_400, and 0 in 0_100. One service gets the
// band inside the event name, the other as a parameter.
TEST_F(BlockAnalyticsTest, BestScoreNamesTheHundredOfTheFinalScore) {
    InitBoth();
    Ba().LogBestScoreRecord(300);
    Ba().LogBestScoreRecord(0);
    EXPECT_EQ(GaShort(), (Strings{"design BestScore:300_400", "design BestScore:0_100"}));
    EXPECT_EQ(AppShort(), (Strings{R"(BestScore {"BestScore":"300_400"})", R"(BestScore {"BestScore":"0_100"})"}));
}

// The group steps are uneven: 500 is still in 01, 501 and 999 are in 02, 1000 opens 03 and 1500 is
// in 04. The level number is padded to five digits. ObstacleChallenge has no group and yields an
// empty string.
TEST_F(BlockAnalyticsTest, DailyProgressionKeys) {
    struct Case {
        GameMode mode;
        int index;
        const char* group;
        const char* level;
    } cases[] = {
        {GameMode::ScoreChallenge, 7, "C1_01", "L00007"},    {GameMode::ScoreChallenge, 500, "C1_01", "L00500"},
        {GameMode::ScoreChallenge, 501, "C1_02", "L00501"},  {GameMode::ScoreChallenge, 999, "C1_02", "L00999"},
        {GameMode::ScoreChallenge, 1000, "C1_03", "L01000"}, {GameMode::CollectChallenge, 3, "C2_01", "L00003"},
        {GameMode::ClearChallenge, 1500, "C3_04", "L01500"}, {GameMode::ObstacleChallenge, 2, "", "L00002"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlockAnalytics::ChallengeGroup(c.mode, c.index), c.group) << c.index;
        EXPECT_EQ(BlockAnalytics::LevelIndex(c.index), c.level);
    }
    // Created after the table has run, so the error found below comes from the jigsaw call and not
    // from an earlier case.
    engine::LogCapture log;
    EXPECT_EQ(BlockAnalytics::ChallengeGroup(GameMode::JigsawLevel, 1), "");
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "ChallengeGroup Error! mode: JigsawLevel"));
    EXPECT_EQ(ZeltoGameAnalytics::MainLevelGroupKey(1000), "MainLevel_03");
    EXPECT_EQ(ZeltoGameAnalytics::DailyLevelGroupKey(7), "DailyLevel_01");
}

TEST_F(BlockAnalyticsTest, DailyWinAndLossEachCountOneGame) {
    InitBoth();
    Ba().Init();
    const int before = Ba().GetCompleteGame();
    // Here the mode is passed as an int and further down as the enum, so both ways of calling are
    // covered.
    Ba().StartDailyLevel(static_cast<int>(GameMode::ScoreChallenge), 7);
    Ba().FinishDailyLevel();
    EXPECT_EQ(Ba().GetCompleteGame(), before + 1);
    Ba().StartDailyLevel(GameMode::CollectChallenge, 501);
    Ba().FailDailyLevel();
    EXPECT_EQ(Ba().GetCompleteGame(), before + 2);
    // The default of -1 tells a count that was not stored from a real one.
    EXPECT_EQ(ZeltoPlayerPrefs::GetInt(BlockAnalytics::Prefs_CompleteGame, -1), before + 2);
    // The first-game events go out with the first start and the first completion, so the second
    // game, started and failed, adds neither. Index 501 also moves the group on to C2_02.
    EXPECT_EQ(GaShort(), (Strings{"design Daily_Start", "progression Start C1_01 L00007", "design first_game_start",
                                  "design Daily_Complete", "progression Complete C1_01 L00007",
                                  "design first_game_complete", "design Daily_Start", "progression Start C2_02 L00501",
                                  "design Daily_Fail", "progression Fail C2_02 L00501"}));
}

TEST_F(BlockAnalyticsTest, JigsawGuideAndRevive) {
    InitBoth();
    Ba().Init();
    Ba().StartJigsawLevel(4);
    Ba().LogJigsawTipFuncUsedTimes();
    Ba().FailJigsawLevel(4);
    Ba().LogGuideStart(0);
    Ba().LogGuideComplete(0);
    Ba().LogRVRevive("Watch");
    Ba().LogOptionSetting("VideoRevive:True");
    EXPECT_EQ(GaShort(), (Strings{"design Jigsaw_Start:4", "design first_game_start", "design JigsawTipFuncUsedTimes",
                                  "design Jigsaw_Fail:4", "design Guide_0:Start", "design Guide_0:Complete",
                                  "design RVRevive:Watch", "design VideoRevive:True"}));
    // Only the names without ":" reach the app-analytics service.
    EXPECT_EQ(AppShort(), (Strings{"first_game_start {}", "JigsawTipFuncUsedTimes {}"}));
    // The failed jigsaw level is the one game counted. The guide, revive and option events leave
    // the count alone.
    EXPECT_EQ(Ba().GetCompleteGame(), 1);
}

// Three games are started and finished over two runs, so a flag kept only in memory would send the
// events again after NewRun().
TEST_F(BlockAnalyticsTest, FirstGameEventsOncePerInstallation) {
    InitBoth();
    Ba().Init();
    ASSERT_TRUE(Ba().isNewPlayer);
    Ba().StartClassicLevel();
    Ba().FinishClassicLevel(10);
    Ba().StartClassicLevel();
    Ba().FinishClassicLevel(10);
    NewRun();
    InitBoth();
    Ba().Init();
    Ba().StartClassicLevel();
    Ba().FinishClassicLevel(10);
    int starts = 0, completes = 0;
    // Adds up matches instead of comparing the whole list, since only the number of first-game
    // events matters here.
    for (const auto& s : GaShort()) {
        starts += s == "design first_game_start";
        completes += s == "design first_game_complete";
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(BlockAnalyticsTest, ExistingPlayerStartsAtFiftyWithoutFirstGame) {
    // Assigning a new object resets the singleton, so the one game added below is what makes this
    // player an existing one.
    PlayerManager::Instance() = PlayerManager();
    PlayerManager::Instance().Init();
    PlayerManager::Instance().AddSudokuLevelPlayTimes();  // one game played before this version
    ASSERT_GT(PlayerManager::Instance().GetTotalLevelPlayTimes(), 0);
    InitBoth();
    Ba().Init();
    EXPECT_FALSE(Ba().isNewPlayer);
    EXPECT_EQ(Ba().GetCompleteGame(), BlockAnalytics::kExistingPlayerGames);
    // The literal 50 is deliberate: changing the constant would still pass the line above but fail
    // here.
    EXPECT_EQ(ZeltoPlayerPrefs::GetInt(BlockAnalytics::Prefs_CompleteGame, -1), 50);
    Ba().StartClassicLevel();
    Ba().FinishClassicLevel(600);
    EXPECT_EQ(GaShort(), (Strings{"design Level_Start", "design Level_Complete=600", "design Score550"}));
    EXPECT_EQ(Ba().GetCompleteGame(), 51);
    // The next test must not inherit a player who has already played.
    PlayerManager::Instance() = PlayerManager();
}

// ------------------------------------------------------------------ revenue

using RevenueTest = AnalyticsFixture;

// The fallback text tells a total that was not written yet from one that was reset to "0".
std::string Stored() { return engine::Prefs().GetString(DidIdeRira::Prefs_Ad_Revenue_3_0, "(none)"); }

// After two payments the total is 0.008, below a cent, and is just stored. The third makes 0.012,
// which is reported whole and resets the total to 0 with no 0.002 carried over.
TEST_F(RevenueTest, SmallRevenuesAddUpToOneReportPerCent) {
    InitBoth();
    DidIdeRira::OnAdRevenuePaid(0.004, "admob", "banner");
    DidIdeRira::OnAdRevenuePaid(0.004, "admob", "");
    EXPECT_EQ(Stored(), "0.008");
    DidIdeRira::OnAdRevenuePaid(0.004, "", "interstitial");
    EXPECT_EQ(Stored(), "0");
    const auto app = App();
    // Three single payments and one total. An empty network or format must leave its key out
    // instead of sending an empty value.
    ASSERT_EQ(app.size(), 4u);
    EXPECT_EQ(app[0]["name"], "iaa_revenue");
    EXPECT_EQ(app[0]["params"], (nlohmann::json{{"value", 0.004}, {"currency", "USD"}, {"ad_network", "admob"},
                                                 {"ad_format", "banner"}}));
    EXPECT_FALSE(app[1]["params"].contains("ad_format"));
    EXPECT_FALSE(app[2]["params"].contains("ad_network"));
    EXPECT_EQ(app[3]["name"], "total_iaa_revenue_001");
    // A tolerance is needed because decimal fractions such as 0.004 have no exact binary form.
    EXPECT_NEAR(app[3]["params"]["value"].get<double>(), 0.012, 1e-12);
    EXPECT_EQ(app[3]["params"]["currency"], "USD");
    EXPECT_TRUE(GaShort().empty()) << "revenue is for the app-analytics service only";
}

// The whole text must be a finite number, exponent form included. Otherwise the old total is
// dropped, an error is logged and the new payment alone remains: "0,005" plus 0.002 gives 0.002.
TEST_F(RevenueTest, StoredTextRoundTripsAndBrokenTextRestartsFromZero) {
    struct Case {
        const char* stored;
        double add;
        const char* after;
        bool logged;
    } cases[] = {
        {"0.001", 0.002, "0.003", false},
        {"1e-3", 0.002, "0.003", false},
        {"0,005", 0.002, "0.002", true},  // a locale's decimal comma
        {"abc", 0.001, "0.001", true},
        {"0.004x", 0.001, "0.001", true},
        {"", 0.001, "0.001", true},
        {"nan", 0.001, "0.001", true},
    };
    InitBoth();
    for (const auto& c : cases) {
        ZeltoPlayerPrefs::SaveString(DidIdeRira::Prefs_Ad_Revenue_3_0, c.stored);
        // A new capture per case, so an error logged for an earlier text cannot count for this
        // one.
        engine::LogCapture log;
        DidIdeRira::OnAdRevenuePaid(c.add, "admob", "banner");
        EXPECT_EQ(Stored(), c.after) << c.stored;
        EXPECT_EQ(log.ContainsAt(engine::LogLevel::Error, std::string("holds \"") + c.stored + "\""), c.logged)
            << c.stored;
    }
    // Fewer digits would give 0.3, a different double. The next check therefore asks for exact
    // equality, so saving and loading must not shift the total.
    EXPECT_EQ(DidIdeRira::RevenueText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(DidIdeRira::ParseRevenue(DidIdeRira::RevenueText(0.1 + 0.2)), 0.1 + 0.2);
}

// The total reaches 0.02 and then 0.03, both above a cent, but must not be reset while it cannot
// be reported. Once the service is ready, a payment of 0.001 releases 0.031.
TEST_F(RevenueTest, NothingSentWhileTheServiceIsNotReadyAndTheTotalKeepsGrowing) {
    // Before Init, and with a failed dependency check.
    DidIdeRira::OnAdRevenuePaid(0.02, "admob", "banner");
    EXPECT_EQ(Stored(), "0.02");
    AnalyticsManager::Instance().Init(AnalyticsManager::DefaultItems(false));
    DidIdeRira::OnAdRevenuePaid(0.01, "admob", "banner");
    EXPECT_EQ(Stored(), "0.03");
    EXPECT_TRUE(App().empty());
    NewRun();
    InitBoth();
    DidIdeRira::OnAdRevenuePaid(0.001, "admob", "banner");
    EXPECT_EQ(Stored(), "0");
    const auto app = App();
    // One payment and one total: the two earlier payments are not sent again singly, they appear
    // only within the sum.
    ASSERT_EQ(app.size(), 2u);
    EXPECT_NEAR(app[1]["params"]["value"].get<double>(), 0.031, 1e-12);
}

TEST_F(RevenueTest, PaidImpressionFromTheAdThreadIsCountedOnTheMainThread) {
    InitBoth();
    Ba().Init();
    // Joined at once, so the call has finished before the check below. The total is still
    // unwritten because the work waits in the queue, not because the thread is slow.
    std::thread([] { BlockAnalytics::Instance().OnAdmobPaidEvent(4000, "admob", "banner"); }).join();
    EXPECT_EQ(Stored(), "(none)");
    MainThreadQueue::Drain();
    EXPECT_EQ(Stored(), "0.004");
    // Amounts come in millionths: 4000 is 0.004 and 6000 is 0.006. Together they make exactly one
    // cent, which is already enough to report and reset.
    Ba().OnAdmobPaidEvent(6000, "admob", "banner");  // on the main thread: at once
    EXPECT_EQ(Stored(), "0");
}

}  // namespace
