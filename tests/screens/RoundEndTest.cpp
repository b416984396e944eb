// The round-end screens: the classic result (score, best, one revive, one new game however
// often the button is tapped, the way home, the trophy only for a new rank), the daily
// challenge result (progress, reward, retry, back to the calendar) and the statistics.
#include "tests/screens/ScreensFixture.h"

#include "progress/RewardType.h"
#include "rules/GameScore.h"

using namespace screenstest;

namespace {

// Starts each test at the end of a classic round with score 1830. Home and the daily calendar
// exist but are hidden, so a later IsShow proves that a button opened them.
class RoundEndTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        home = MakeHome();
        control.daily = MakeDaily();
        StartClassicRound();
        game.logic->gameScore = std::make_unique<GameScore>(1830);
        game.logic->gameState = GameState::complete;
    }
    UIDialog* MakeDaily() {
        GameObject* go = GameObject::Create("UIDailyChallenge", canvas);
        go->transform().Stretch();
        go->SetActive(false);
        return go->AddComponent<UIDialog>();
    }
    // A trophy of -1 means no new rank. ShowUIWin neither sets last nor enforces one of a kind, so
    // a test works with the returned pointer and closes each result itself.
    UIWin* OpenWin(int trophy = -1, bool newRecord = false) {
        UIWin* w = control.ShowUIWin(trophy, newRecord);
        Frames(30);
        return w;
    }
    // Looks at direct children only, adding 1 for each one named NewBest; a trophy placed deeper
    // in the dialog would not be counted.
    static int TrophiesUnder(GameObject* go) {
        int n = 0;
        for (size_t i = 0; i < go->childCount(); ++i) n += go->GetChild(i)->name == "NewBest";
        return n;
    }
    UIHome* home = nullptr;
};

TEST_F(RoundEndTest, ResultShowsScoreAndBestAndItsSound) {
    // The best differs from the round's 1830, so swapped texts would show up. It reads 2400 in the
    // new-best pass too, because the flag is passed in and not worked out from the two scores.
    PlayerManager::Instance().SaveScore(2400);
    for (bool newRecord : {false, true}) {
        SCOPED_TRACE(newRecord ? "new best" : "game over");
        audio.calls.clear();
        UIWin* win = OpenWin(-1, newRecord);
        ASSERT_TRUE(win);
        EXPECT_EQ(win->gameObject()->name, newRecord ? "UIAccountsNewBest" : "UIAccounts");
        EXPECT_EQ(win->textScore->text, "1830");
        EXPECT_EQ(win->textBestSocre->text, "2400");
        EXPECT_EQ(Effects("mDailyChallengeWin"), newRecord ? 1 : 0);
        EXPECT_EQ(Effects("mGameOver"), newRecord ? 0 : 1);
        win->Close(false);
        Frames(2);
    }
}

TEST_F(RoundEndTest, TheTrophyPlaysOnlyForANewRank) {
    struct Case {
        const char* name;
        int trophy;
        bool newRecord;
        int shown;
    };
    const Case cases[] = {
        {"new best with a new rank", 4, true, 1},
        {"new best without a new rank", -1, true, 0},
        {"no new best", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIWin* win = OpenWin(c.trophy, c.newRecord);
        ASSERT_TRUE(win);
        EXPECT_EQ(TrophiesUnder(win->gameObject()), c.shown);
        // Asked directly (as the layout's own animation would), the rule is the same.
        win->PlayNewBestGettingTrophyAnim(7);
        // The opening has already played the trophy shown times, and the direct call adds as many:
        // 1 becomes 2 and 0 stays 0. The argument 7 alone brings no trophy when the dialog was
        // opened with -1.
        EXPECT_EQ(TrophiesUnder(win->gameObject()), c.shown * 2);
        win->Close(false);
        Frames(2);
    }
}

TEST_F(RoundEndTest, ReviveIsOfferedOncePerGame) {
    UIWin* first = OpenWin();
    EXPECT_TRUE(first->btnAdRevive->gameObject()->activeSelf());
    first->Close(false);
    // In spite of its name this call marks the revive as used; the next result then hides its
    // button.
    PlayerManager::Instance().HasRevived();
    UIWin* second = OpenWin();
    EXPECT_FALSE(second->btnAdRevive->gameObject()->activeSelf());
}

TEST_F(RoundEndTest, ReviveNeedsAWatchedVideo) {
    UIWin* win = OpenWin();
    Ref<UIWin> alive = win;
    control.videoReady = false;
    Tap(win->gameObject(), "BtnRevive");
    Frames(30);
    EXPECT_TRUE(alive);
    EXPECT_EQ(control.videoTags, std::vector<std::string>{"RVRive"});
    EXPECT_EQ(control.messages, std::vector<std::string>{engine::Localization::Translate("PUBLIC_TEXT_VIDEOTIP")});
    EXPECT_TRUE(std::find(game.calls.begin(), game.calls.end(), "Revive") == game.calls.end());

    Frames(90);  // the message goes
    control.videoReady = true;
    services.calls.clear();
    Tap(win->gameObject(), "BtnRevive");
    EXPECT_EQ(services.calls, (std::vector<std::string>{"event:RVRevive:Watch", "event:RVRevive:Finished"}));
    Frames(30);
    EXPECT_FALSE(alive);
    // The whole log is compared, so the failed first tap must have left nothing in it either.
    EXPECT_EQ(game.calls, std::vector<std::string>{"Revive"});
    EXPECT_TRUE(game.view->IsShow());
}

TEST_F(RoundEndTest, NewGameStartsOneGameOfTheSameModeHoweverOftenTapped) {
    UIWin* win = OpenWin();
    GameObject* btn = TransformHelper::FindChild(win->gameObject(), "BtnNewGame");
    Tap(btn);
    Tap(btn);
    // Calls the handler directly, past the pointer path, so the handler itself must ignore repeats
    // and not rely on the dialog blocking taps.
    win->OnBtnNewGame();
    Frames(30);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"QuitGame(false)", "StartNewGame(0)"}));
}

TEST_F(RoundEndTest, HomeClosesTheGameScreenAfterTheClosing) {
    UIWin* win = OpenWin();
    Tap(win->gameObject(), "BtnHome");
    EXPECT_TRUE(game.view->IsShow());  // not before the closing has ended
    Frames(30);
    EXPECT_FALSE(game.view->IsShow());
    EXPECT_TRUE(home->IsShow());
}

TEST_F(RoundEndTest, BackKeyIsIgnoredByTheResultsAndClosesTheStatistics) {
    UIWin* win = OpenWin();
    PressBack();
    Frames(30);
    EXPECT_TRUE(win->IsShow());
    win->Close(false);
    Frames(2);
    UITipWin* tip = control.ShowUITipWin(1, 5, 10, false, std::nullopt);
    Frames(30);
    PressBack();
    Frames(30);
    EXPECT_TRUE(tip->IsShow());
    tip->Close(false);
    Frames(2);
    control.ShowUITipScoreRecord();
    // Taken as a Ref because it turns null when the dialog is destroyed, which the last check
    // relies on.
    Ref<UIFloatDialog> stats = control.last;
    Frames(30);
    PressBack();
    Frames(30);
    EXPECT_FALSE(stats);
}

TEST_F(RoundEndTest, DailyResultShowsModeProgressAndReward) {
    // One result each: progress is collected/target as text, and a null rewardIcon means that no
    // reward icon may exist.
    struct Case {
        const char* name;
        int mode, collected, target;
        bool win;
        std::optional<DataReward> reward;
        const char* icon;
        const char* progress;
        const char* rewardIcon;
        const char* rewardCount;
    };
    const Case cases[] = {
        {"lost collect", 2, 3, 10, false, std::nullopt, "block_cherry_x144", "3/10", nullptr, nullptr},
        {"won score, second time", 1, 1200, 1000, true, DataReward(RewardType::Coin, 5), "block_score", "1200/1000",
         "coin_x128", "x5"},
        {"won clear, first time", 3, 40, 40, true, DataReward(RewardType::Prop_Refresh, 1), "block_base_x144", "40/40",
         "icon_shuffle", "x1"},
        {"won collect, first time", 2, 10, 10, true, DataReward(RewardType::Prop_Rotate, 1), "block_cherry_x144", "10/10",
         "icon_rotation", "x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio.calls.clear();
        UITipWin* tip = control.ShowUITipWin(c.mode, c.collected, c.target, c.win, c.reward);
        ASSERT_TRUE(tip);
        Frames(30);
        EXPECT_EQ(tip->gameObject()->name, c.win ? "UIDailyClear" : "UIDailyFailed");
        ASSERT_TRUE(tip->imgModeIcon->sprite);
        EXPECT_EQ(tip->imgModeIcon->sprite->name, c.icon);
        // Not capped at the target: 1200 of 1000 reads 1200/1000.
        EXPECT_EQ(tip->textProgress->text, c.progress);
        if (c.rewardIcon) {
            ASSERT_TRUE(tip->imgRewardIcon->sprite);
            EXPECT_EQ(tip->imgRewardIcon->sprite->name, c.rewardIcon);
            EXPECT_EQ(tip->textRewardCount->text, c.rewardCount);
        } else {
            EXPECT_FALSE(tip->imgRewardIcon);
        }
        EXPECT_EQ(Effects(c.win ? "mDailyChallengeWin" : "mGameOver"), 1);
        tip->Close(false);
        Frames(2);
    }
}

TEST_F(RoundEndTest, DailyRetryAndBackToTheCalendar) {
    // Collect challenge is logged as 2, so the retry must start the mode of the finished round and
    // not classic, which logs 0.
    game.logic->gameMode = GameMode::CollectChallenge;
    UITipWin* tip = control.ShowUITipWin(2, 3, 10, false, std::nullopt);
    Frames(30);
    GameObject* retry = TransformHelper::FindChild(tip->gameObject(), "BtnRestart");
    Tap(retry);
    Tap(retry);
    Frames(30);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"QuitGame(false)", "StartNewGame(2)"}));

    tip = control.ShowUITipWin(2, 3, 10, false, std::nullopt);
    Frames(30);
    Tap(tip->gameObject(), "BtnHome");
    Frames(30);
    EXPECT_FALSE(game.view->IsShow());
    EXPECT_TRUE(control.daily->IsShow());
}

TEST_F(RoundEndTest, StatisticsShowThePeriodBestsAndTheBestEver) {
    PlayerManager& pm = PlayerManager::Instance();
    // Last year, earlier this year, earlier this month, this week and today.
    const struct {
        DateTime day;
        int score;
    } history[] = {{DateTime(2025, 6, 1, 10), 5000}, {DateTime(2026, 1, 20, 10), 900},
                   {DateTime(2026, 3, 2, 10), 700},  {DateTime(2026, 3, 9, 10), 800},
                   {DateTime(2026, 3, 13, 10), 450}, {DateTime(2026, 3, 15, 9), 300}};
    for (const auto& h : history) {
        // Captured by value, as the clock keeps the lambda after this pass of the loop. The clock
        // is moved before SaveScore so that the score is filed under its own day.
        const std::int64_t t = h.day.LocalToUnix();
        TimerUtils::SetClock([t] { return t; });
        pm.SaveScore(h.score);
    }
    // Back to 12:00 on 15 March, the moment from which the dialog reckons its periods.
    TimerUtils::SetClock([] { return PinnedNow(); });
    control.ShowUITipScoreRecord();
    auto* stats = dynamic_cast<UITipScoreRecord*>(control.last.Get());
    ASSERT_TRUE(stats);
    Frames(30);
    // Weeks start on Sunday: 2026-03-15 is a Sunday, so this week holds today only.
    EXPECT_EQ(stats->bestScoreTodayText->text, "300");
    // The 450 of 13 March is only two days old but falls in the week before, so it must not count;
    // a rolling seven days would give 800 here.
    EXPECT_EQ(stats->bestScoreThisWeekText->text, "300");
    // March holds 700, 800, 450 and 300, so the month gives 800; the 900 of January counts for the
    // year, and the 5000 of 2025 only for the best ever.
    EXPECT_EQ(stats->bestScoreThisMonthText->text, "800");
    EXPECT_EQ(stats->bestScoreThisYearText->text, "900");
    EXPECT_EQ(stats->bestScoreEverText->text, "5000");
    Ref<UIFloatDialog> alive = control.last;
    Tap(stats->gameObject(), "BtnClose");
    Frames(30);
    EXPECT_FALSE(alive);
}

}  // namespace
