/*
 * Exercises PlayGameServicesHelper on top of the desktop games platform, with a leaderboard file
 * in a fresh folder, a clock the test sets and a recorder in place of the analytics service. The
 * platform posts its answers to MainThreadQueue, so a callback runs when the test drains the queue
 * and not inside the call. NewProcess() rebuilds helper and platform over the same file, as a
 * restart would. Sign-in has to come first: without it, reports and board requests leave no trace.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/DesktopGamesPlatform.h"
#include "services/AnalyticsEvents.h"
#include "services/MainThreadQueue.h"
#include "services/PlayGameServicesHelper.h"
#include "services/ServiceHub.h"
#include "support/FreshStore.h"

namespace fs = std::filesystem;
using platform::LeaderboardEntry;

namespace {

struct EventLog : Analytics {
    std::vector<std::string> events;
    void OnEvent(const std::string& e) override { events.push_back(e); }
};

class GamesServiceTest : public ::testing::Test {
protected:
    fs::path dir;
    // The platform's clock reads this field at each call, so moving it forward dates the next
    // report.
    std::int64_t now = 1'800'000'000;
    EventLog events;
    // Keeps the recorder in the analytics slot of the service hub for as long as this object
    // lives.
    std::unique_ptr<ScopedService<Analytics>> scope;
    std::vector<std::string> shownBoards;

    void SetUp() override {
        dir = nf_test::UseFreshDataDir("games");
        ASSERT_FALSE(dir.empty());
        MainThreadQueue::MarkMainThread();
        // Clears out work left by earlier tests, which would otherwise run at this test's first
        // drain.
        MainThreadQueue::Drain();
        scope = std::make_unique<ScopedService<Analytics>>(Services().analytics, events);
        NewProcess();
        platform::DesktopGamesPlatform::SetShowHandler([this](const std::string& id) { shownBoards.push_back(id); });
    }
    void TearDown() override {
        unsetenv("NINEFOLD_GAMES_SIGNIN");
        // The handler captures this fixture, so it must go before the fixture does. Helper and
        // platform are dropped before the last drain, and the recorder stays in place until that
        // is over.
        platform::DesktopGamesPlatform::SetShowHandler({});
        PlayGameServicesHelper::Reset();
        platform::SetGames(nullptr);
        MainThreadQueue::Drain();
        scope.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Empty means the default file in the test folder. A test that sets it must call NewProcess()
    // afterwards, because the platform is given its path when it is built.
    fs::path file;
    fs::path File() const { return file.empty() ? dir / "leaderboard.json" : file; }
    void NewProcess() {
        PlayGameServicesHelper::Reset();
        platform::SetGames(std::make_unique<platform::DesktopGamesPlatform>(
            File(), [](std::function<void()> fn) { MainThreadQueue::Post(std::move(fn)); }, [this] { return now; }));
    }
    // Signs in and waits for the answer; what the callback got.
    bool SignIn() {
        // Three states: -1 for no answer yet, then 0 or 1. This shows that the callback did not
        // run inside Init().
        int answer = -1;
        PlayGameServicesHelper::Instance().Init([&](bool ok) { answer = ok; });
        EXPECT_EQ(answer, -1) << "the answer comes later";
        MainThreadQueue::Drain();
        EXPECT_NE(answer, -1);
        return answer == 1;
    }
    // The callback is expected for each report, even when the score is not kept, so a caller
    // waiting for it is not left hanging.
    void Report(int score) {
        bool called = false;
        PlayGameServicesHelper::Instance().AddPlayScore(score, [&] { called = true; });
        MainThreadQueue::Drain();
        EXPECT_TRUE(called) << score;
    }
    int Count(const char* e) const { return static_cast<int>(std::count(events.events.begin(), events.events.end(), e)); }
    std::vector<int> Scores() {
        std::vector<int> out;
        for (const auto& e : platform::Games().Scores(PlayGameServicesHelper::kLeaderboardId)) out.push_back(e.score);
        return out;
    }
};

// Without the 0 and the repeated 300, eleven scores remain, and the lowest, 40, falls off the
// table of ten. Twelve events are expected because the repeated 300 and the 40 were still
// reported.
TEST_F(GamesServiceTest, SignedInReportsKeepTheTenBestWithTheirDates) {
    ASSERT_TRUE(SignIn());
    EXPECT_TRUE(PlayGameServicesHelper::Instance().IsInited());
    for (int s : {300, 120, 950, 0, 300, 40, 50, 60, 70, 80, 90, 100, 110}) {
        now += 60;
        Report(s);
    }
    EXPECT_EQ(Scores(), (std::vector<int>{950, 300, 120, 110, 100, 90, 80, 70, 60, 50}));
    EXPECT_EQ(Count(AnalyticsEvents::kLeaderboardReportScore), 12) << "every report but the score 0";
    // The stored table is what a new run reads.
    NewProcess();
    ASSERT_TRUE(SignIn());
    const auto list = platform::Games().Scores(PlayGameServicesHelper::kLeaderboardId);
    ASSERT_EQ(list.size(), 10u);
    // 950 was the third report, hence 3 * 60 seconds. The second 300 came fifth and must not
    // replace the date of the first.
    EXPECT_EQ(list[0], (LeaderboardEntry{950, 1'800'000'000 + 3 * 60}));
    EXPECT_EQ(list[1], (LeaderboardEntry{300, 1'800'000'000 + 60})) << "the first day a score was reached";
}

TEST_F(GamesServiceTest, FailedSignInStillCountsAsTriedAndEverythingElseOnlyCallsBack) {
    // Must be set before signing in. TearDown() unsets it so that later tests can sign in.
    setenv("NINEFOLD_GAMES_SIGNIN", "fail", 1);
    EXPECT_FALSE(SignIn());
    EXPECT_TRUE(PlayGameServicesHelper::Instance().IsInited());
    Report(500);
    PlayGameServicesHelper::Instance().ShowHighScoreLeaderBoards();
    EXPECT_TRUE(Scores().empty());
    EXPECT_TRUE(shownBoards.empty());
    EXPECT_TRUE(events.events.empty());
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(GamesServiceTest, ShowOnlyWhenSignedIn) {
    PlayGameServicesHelper::Instance().ShowHighScoreLeaderBoards();
    EXPECT_TRUE(shownBoards.empty());
    ASSERT_TRUE(SignIn());
    PlayGameServicesHelper::Instance().ShowHighScoreLeaderBoards();
    EXPECT_EQ(shownBoards, std::vector<std::string>{PlayGameServicesHelper::kLeaderboardId});
    // A count of one also covers the call made before sign-in, which must send no event.
    EXPECT_EQ(Count(AnalyticsEvents::kLeaderboardShow), 1);
}

TEST_F(GamesServiceTest, AReportThatCannotBeKeptSendsNoEvent) {
    // A regular file where a folder is needed makes every write below it fail, whatever the user's
    // permissions.
    std::ofstream(dir / "blocker") << "a file where the table's folder should be";
    file = dir / "blocker" / "leaderboard.json";
    NewProcess();
    ASSERT_TRUE(SignIn());
    engine::LogCapture log;
    Report(700);
    EXPECT_EQ(Count(AnalyticsEvents::kLeaderboardReportScore), 0);
    EXPECT_TRUE(Scores().empty());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "the score is not kept"));
}

TEST_F(GamesServiceTest, BrokenTableIsKeptAsideAndTheBoardStartsEmpty) {
    // Text cut short, a score of the wrong type, and valid JSON that is not an object: each must
    // count as an unreadable table.
    struct Case {
        const char* text;
    } cases[] = {{"{"}, {R"({"boards":{"ninefold_best_score":[{"score":"x","date":1}]}})"}, {R"([1,2])"}};
    for (const auto& c : cases) {
        // Matching by prefix also removes the copy set aside in the previous case, so the count at
        // the end starts from zero.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("leaderboard.json", 0) == 0) fs::remove_all(e.path());
        std::ofstream(File()) << c.text;
        NewProcess();
        engine::LogCapture log;
        ASSERT_TRUE(SignIn());
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "is not a leaderboard table")) << c.text;
        EXPECT_TRUE(Scores().empty());
        Report(10);
        EXPECT_EQ(Scores(), std::vector<int>{10});
        int kept = 0;
        for (const auto& e : fs::directory_iterator(dir))
            kept += e.path().filename().string().rfind("leaderboard.json.unreadable.", 0) == 0;
        // Still one after a score was reported: writing the new table must not remove the copy or
        // add another.
        EXPECT_EQ(kept, 1);
    }
}

}  // namespace
