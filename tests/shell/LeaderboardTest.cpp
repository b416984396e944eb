// Home's leaderboard button through the games service to the leaderboard dialog: the player's
// best score is reported after the sign-in, and the dialog lists the board's best scores with
// their days.
#include <fstream>

#include "ShellFixture.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/DesktopGamesPlatform.h"
#include "services/GameServices.h"
#include "services/MainThreadQueue.h"
#include "services/PlayGameServicesHelper.h"
#include "services/ServiceHub.h"
#include "ui/UILeaderboard.h"

namespace {

class LeaderboardTest : public ShellFixture {
protected:
    // Held by pointer so that TearDown() can end it at a chosen moment, ahead of the helper's
    // reset.
    std::unique_ptr<ScopedService<GamesService>> scope;

    void SetUp() override {
        ShellFixture::SetUp();
        PlayGameServicesHelper::Reset();
        scope = std::make_unique<ScopedService<GamesService>>(Services().gamesService, PlayGameServicesHelper::Instance());
        // The platform's answers are posted to the main thread queue instead of being called
        // directly, and its dates come from the game's clock.
        platform::SetGames(std::make_unique<platform::DesktopGamesPlatform>(
            dir / "leaderboard.json", [](std::function<void()> fn) { MainThreadQueue::Post(std::move(fn)); },
            [] { return TimerUtils::GetTimeStamp(); }));
    }
    void TearDown() override {
        // The service is taken out before the helper behind it is reset and the platform dropped.
        // The queue is drained last, so that no posted answer is left for the next test.
        scope.reset();
        PlayGameServicesHelper::Reset();
        platform::SetGames(nullptr);
        MainThreadQueue::Drain();
        ShellFixture::TearDown();
    }
    std::vector<std::string> Rows(UILeaderboard* d) {
        std::vector<std::string> out;
        for (auto& r : d->rows) {
            engine::GameObject* row = r.Get();
            // Hidden rows are skipped, so only what the player sees is compared, as in "1 2000
            // 2026-02-01".
            if (!row || !row->activeSelf()) continue;
            auto text = [row](const char* n) { return row->Find(n)->GetComponent<engine::Text>()->text; };
            out.push_back(text("Rank") + " " + text("Score") + " " + text("Date"));
        }
        return out;
    }
};

TEST_F(LeaderboardTest, HomeButtonReportsTheBestScoreAndShowsTheBoard) {
    // Noon local time, so the entry shows as February 1 in the dialog.
    const std::int64_t earlier = DateTime(2026, 2, 1, 12, 0).LocalToUnix();
    // The stream is a temporary: the file is closed at the end of this statement, before Boot().
    std::ofstream(dir / "leaderboard.json")
        << R"({"boards":{"ninefold_best_score":[{"score":2000,"date":)" << earlier << R"(},{"score":150,"date":)"
        << earlier << "}]}}";
    Boot();
    GameServices::EnsureDrain();
    // 880 falls between the stored 2000 and 150, so the report must be sorted in as rank 2 with
    // the fixture's day.
    PlayerManager::Instance().SavePlayerBestScore(880);
    Home()->OnBtnShowLeaderBoards();
    Seconds(1);
    UILeaderboard* d = Control()->uiLeaderboard.Get();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(ZeltoView::IsAlive(d));
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"1 2000 2026-02-01", "2 880 2026-03-10", "3 150 2026-02-01"}));
    EXPECT_FALSE(d->emptyText->gameObject()->activeSelf());
    // Signed in now: the button shows the board at once and again after the report; still one dialog.
    Home()->OnBtnShowLeaderBoards();
    Seconds(1);
    EXPECT_EQ(Control()->uiLeaderboard.Get(), d);
    d->BackKey();
    Seconds(1);
    // Asks the control again instead of using d, which may be gone after closing.
    EXPECT_FALSE(ZeltoView::IsAlive(Control()->uiLeaderboard.Get()));
}

// No file is written and no score saved: a player without a score must not get a row.
TEST_F(LeaderboardTest, AnEmptyBoardSaysSo) {
    Boot();
    GameServices::EnsureDrain();
    Home()->OnBtnShowLeaderBoards();
    Seconds(1);
    UILeaderboard* d = Control()->uiLeaderboard.Get();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Rows(d).empty());
    EXPECT_TRUE(d->emptyText->gameObject()->activeSelf());
}

TEST_F(LeaderboardTest, FailedSignInOpensNothing) {
    setenv("NINEFOLD_GAMES_SIGNIN", "fail", 1);
    Boot();
    GameServices::EnsureDrain();
    Home()->OnBtnShowLeaderBoards();
    Seconds(1);
    // The variable belongs to the whole process, so it is removed before the checks and cannot
    // reach later tests.
    unsetenv("NINEFOLD_GAMES_SIGNIN");
    EXPECT_EQ(Control()->uiLeaderboard.Get(), nullptr);
    // True even after a failed sign-in, so it must not be read as signed in.
    EXPECT_TRUE(PlayGameServicesHelper::Instance().IsInited());
}

}  // namespace
