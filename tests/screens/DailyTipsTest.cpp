// The daily tips around home: today's task (its badge, seen once a day, Go making way for
// today's challenges), the tip with a day's three challenges (month bar, medals, each mode
// played or open, a mode button starting that day's challenge) and the calendar's key.
#include "tests/screens/ScreensFixture.h"

#include <algorithm>

#include "levels/LevelManager.h"
#include "levels/UITipCalendar.h"
#include "levels/UITipChallengeMode.h"
#include "levels/UITipDailyTask.h"
#include "progress/DataConfig.h"

using namespace screenstest;

namespace {

// The game screen, also keeping which day and level a challenge was started for.
class DailyGame : public FakeGame {
public:
    // One recorded start, with mode, day and level exactly as the caller passed them, so a test
    // can hold each against what the tip showed.
    struct Start {
        GameMode mode;
        DateTime day;
        int level;
    };
    std::vector<Start> challenges;
    // The record is taken first, then the ordinary start of the fake runs with the mode alone; day
    // and level go nowhere but into the record.
    void StartChallengeGame(GameMode mode, const DateTime& day, int level) override {
        challenges.push_back({mode, day, level});
        StartNewGame(mode);
    }
};

// The screen control with the three daily openers of this build.
class DailyControl : public FakeControl {
public:
    // Each opener overwrites its own Ref with the tip it opened. Tests go on reading them after a
    // tip has closed, so they pass the pointer through Alive before trusting it.
    Ref<UITipDailyTask> task;
    Ref<UITipChallengeMode> modes;
    Ref<UITipCalendar> calendar;
    std::vector<DateTime> modeDates;
    void ShowUITipDailyTask() override { task = Open<UITipDailyTask>("ShowUITipDailyTask", UITipDailyTask::kResource); }
    // Builds the tip by hand, because control and date are handed over between creation and Show.
    // The date and the call are recorded even when creation fails; modes then keeps its former
    // value.
    void ShowUITipChallengeMode(const DateTime& date) override {
        modeDates.push_back(date);
        calls.push_back("ShowUITipChallengeMode");
        UITipChallengeMode* d = UIDialog::Create<UITipChallengeMode>(floatCanvas, UITipChallengeMode::kResource);
        if (!d) return;
        d->control = this;
        d->SetDate(date);
        d->Show(true);
        modes = d;
    }
    void ShowUITipCalendar() override { calendar = Open<UITipCalendar>("ShowUITipCalendar", UITipCalendar::kResource); }
};

class DailyTipsTest : public ScreensFixture {
protected:
    // The base SetUp has to run first, as floatCanvas and game.view are taken from it. dailyGame
    // borrows that same view, so closing it through either game closes it for both. screenControl
    // already points at daily when home is made.
    void SetUp() override {
        ScreensFixture::SetUp();
        RewardManager::Instance().InitMedalsPhase();
        daily.floatCanvas = floatCanvas;
        daily.game = &dailyGame;
        dailyGame.view = game.view;
        screenControl = &daily;
        home = MakeHome();
        daily.home = home;
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use home without checking it again.
        ASSERT_TRUE(home);
        home->Show(false);
        Frames(2);
    }
    // The order matters: null is ruled out first, then a destroyed view, and only then is IsShow
    // called on the object itself.
    static bool Alive(ZeltoView* v) { return v && ZeltoView::IsAlive(v) && v->IsShow(); }
    static std::string PlayLabel(engine::Button* b) {
        auto* t = b ? TransformHelper::FindChild<engine::Text>(b->gameObject(), UITipChallengeMode::kPlayLabel) : nullptr;
        return t ? t->text : "<none>";
    }
    GameObject* Badge() { return TransformHelper::FindChild(home->gameObject(), "Badge"); }

    DailyControl daily;
    DailyGame dailyGame;
    UIHome* home = nullptr;
};

TEST_F(DailyTipsTest, TheTaskBadgeGoesOnceTheTipIsSeenAndComesBackTheNextDay) {
    ASSERT_TRUE(Badge());
    EXPECT_TRUE(Badge()->activeSelf()) << "a new day's task, not seen yet";
    Tap(home->gameObject(), "BtnDailyTask");
    Frames(30);
    ASSERT_TRUE(Alive(daily.task.Get()));
    EXPECT_TRUE(PlayerManager::Instance().GetDailyTaskInfo().hasShown);
    EXPECT_FALSE(Badge()->activeSelf());
    // Kept in a local so that begin and end belong to the same vector. std::count compares whole
    // names, so the "mUISwitchIn" of a view being shown is not counted here.
    const std::vector<std::string> effects = audio.Effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "mUISwitch"), 1)
        << "the tip opens with the switch sound";

    // Closed: it stays seen for today; tomorrow is a new task.
    Tap(daily.task->gameObject(), "BtnClose");
    Frames(30);
    EXPECT_FALSE(Alive(daily.task.Get()));
    EXPECT_TRUE(Alive(home));
    EXPECT_FALSE(Badge()->activeSelf());
    // Moves the clock on by 86400 seconds while home stays open. The badge has to return within
    // two frames, without home being shown again.
    TimerUtils::SetClock([] { return PinnedNow() + 24 * 3600; });
    Frames(2);
    EXPECT_TRUE(Badge()->activeSelf());
}

TEST_F(DailyTipsTest, TheTaskTipSaysWhetherTodaysTaskIsDone) {
    for (bool done : {false, true}) {
        SCOPED_TRACE(done ? "done" : "open");
        // Assigning a new object over the singleton drops what the previous round left in memory,
        // while the instance keeps its address. Init has to run again on the new state before a
        // task can be finished.
        PlayerManager::Instance() = PlayerManager();
        PlayerManager::Instance().Init();
        if (done) PlayerManager::Instance().FinishDailyTask();
        Frames(2);
        EXPECT_EQ(Badge()->activeSelf(), !done) << "a done task wears no badge";
        daily.ShowUITipDailyTask();
        Frames(30);
        ASSERT_TRUE(Alive(daily.task.Get()));
        GameObject* tip = daily.task->gameObject();
        EXPECT_EQ(TransformHelper::FindChild(tip, "Done")->activeSelf(), done);
        EXPECT_EQ(TransformHelper::FindChild(tip, "Open")->activeSelf(), !done);
        daily.task->Close(false);
        Frames(2);
    }
}

TEST_F(DailyTipsTest, GoMakesWayForTodaysChallengesAndTheirCloseBringsHomeBack) {
    Tap(home->gameObject(), "BtnDailyTask");
    Frames(30);
    ASSERT_TRUE(Alive(daily.task.Get()));
    Tap(daily.task->gameObject(), "BtnGo");
    Frames(30);
    EXPECT_FALSE(Alive(daily.task.Get()));
    EXPECT_FALSE(home->IsShow()) << "the view under the task tip is closed";
    ASSERT_EQ(daily.modeDates.size(), 1u);
    // Nothing in this test names a day to the tip: Go passes on the current one, which is 15 March
    // 2026 under the pinned clock.
    EXPECT_EQ(daily.modeDates[0], DateTime(2026, 3, 15));
    ASSERT_TRUE(Alive(daily.modes.Get()));
    EXPECT_EQ(Top(), daily.modes.Get());

    Tap(daily.modes->gameObject(), "BtnClose");
    Frames(30);
    EXPECT_FALSE(Alive(daily.modes.Get()));
    EXPECT_TRUE(home->IsShow());
    EXPECT_TRUE(dailyGame.challenges.empty());
}

TEST_F(DailyTipsTest, TheChallengeTipShowsTheMonthAndEachModeOfTheDay) {
    PlayerManager& pm = PlayerManager::Instance();
    // Score won on the 15th, clear on the 2nd, collect on the 20th (after the day shown).
    pm.CompleteDailyLevel(2026, 3, 15, DataConfig::Id_ScoreMode, 74);
    pm.CompleteDailyLevel(2026, 3, 2, DataConfig::Id_ClearMode, 61);
    pm.CompleteDailyLevel(2026, 3, 20, DataConfig::Id_CollectMode, 79);
    daily.ShowUITipChallengeMode(DateTime(2026, 3, 15));
    Frames(30);
    UITipChallengeMode* tip = daily.modes.Get();
    ASSERT_TRUE(Alive(tip));
    GameObject* root = tip->gameObject();
    EXPECT_EQ(TextOf(root, "Title"), "15 March");
    EXPECT_EQ(tip->dailyLevelIndex, LevelManager::Instance().GetLevelIndex(DateTime(2026, 3, 15)));
    // Counts the day shown and not the month: of the three wins above only the score mode falls on
    // the 15th.
    EXPECT_EQ(tip->completedDailyCount, 1);

    // Two modes won on days 1 to 15, of 31 x 3.
    GameObject* fill = tip->dailyProgressBar.Get();
    ASSERT_TRUE(fill);
    // With a bar wider than 1, a single win is worth more than 1/93, about 0.0108. That is above
    // the 0.01 tolerance below, so one win too many or too few cannot pass.
    ASSERT_GT(tip->maxBarWidth, 1.f);
    EXPECT_FLOAT_EQ(tip->maxBarWidth, fill->parent()->transform().size().x);
    // For a track 310 wide the fill would be 310 * 2 / 93, about 6.67. Counting the win of the
    // 20th as well would give 310 * 3 / 93 = 10.
    EXPECT_NEAR(fill->transform().sizeDelta.x, tip->maxBarWidth * 2.f / 93.f, 0.01f);
    ASSERT_EQ(tip->medalProgressText.size(), 3u);
    EXPECT_EQ(tip->medalProgressText[0]->text, "15");
    EXPECT_EQ(tip->medalProgressText[1]->text, "45");
    EXPECT_EQ(tip->medalProgressText[2]->text, "90");

    struct Row {
        int mode;
        const char* label;
        bool playable;
    };
    // Collect and clear were both won this month, but on other days, so they must still be open on
    // the 15th.
    for (const Row& r : {Row{DataConfig::Id_ScoreMode, "Done", false}, Row{DataConfig::Id_CollectMode, "Play", true},
                         Row{DataConfig::Id_ClearMode, "Play", true}}) {
        SCOPED_TRACE(r.mode);
        engine::Button* b = tip->PlayButton(r.mode);
        ASSERT_TRUE(b);
        EXPECT_EQ(PlayLabel(b), r.label);
        EXPECT_EQ(b->interactable, r.playable);
    }
    // The labels follow the language.
    engine::Localization::SetLanguage("Deutsch");
    // The tip stays open through the switch; one frame is enough for its labels to change.
    Frames(1);
    EXPECT_EQ(PlayLabel(tip->PlayButton(DataConfig::Id_ScoreMode)), "Geschafft");
    EXPECT_EQ(PlayLabel(tip->PlayButton(DataConfig::Id_ClearMode)), "Spielen");
}

TEST_F(DailyTipsTest, AModeButtonStartsThatModeOfTheDayShownAndAWonModeStaysPut) {
    // Deliberately not the pinned 15th: a tip that passed on today instead of the day shown would
    // fail the day check below.
    const DateTime day(2026, 3, 9);
    PlayerManager::Instance().CompleteDailyLevel(2026, 3, 9, DataConfig::Id_ScoreMode, 68);
    struct Case {
        const char* button;
        int mode;
    };
    for (const Case& c : {Case{"BtnPlayCollect", DataConfig::Id_CollectMode}, Case{"BtnPlayClear", DataConfig::Id_ClearMode}}) {
        SCOPED_TRACE(c.button);
        dailyGame.challenges.clear();
        services.calls.clear();
        // The round before left home closed. It is shown again so that finding it hidden at the
        // end proves something about this round.
        if (!home->IsShow()) home->Show(false);
        Frames(2);
        daily.ShowUITipChallengeMode(day);
        Frames(30);
        UITipChallengeMode* tip = daily.modes.Get();
        ASSERT_TRUE(Alive(tip));

        // The won score challenge does not start again.
        Tap(tip->gameObject(), "BtnPlayScore");
        Frames(30);
        EXPECT_TRUE(Alive(tip));
        EXPECT_TRUE(dailyGame.challenges.empty());

        Tap(tip->gameObject(), c.button);
        // Counted since the start of the round, so opening the tip and tapping the won mode are
        // covered by the single ad too.
        EXPECT_EQ(services.Count("ShowInterstitial"), 1);
        Frames(30);
        EXPECT_FALSE(Alive(tip));
        // Fatal on purpose, as the lines below index the first entry.
        ASSERT_EQ(dailyGame.challenges.size(), 1u);
        EXPECT_EQ(static_cast<int>(dailyGame.challenges[0].mode), c.mode);
        EXPECT_EQ(dailyGame.challenges[0].day, day);
        EXPECT_EQ(dailyGame.challenges[0].level, LevelManager::Instance().GetLevelIndex(day));
        EXPECT_FALSE(home->IsShow()) << "the round takes the screen";
        EXPECT_TRUE(dailyGame.view->IsShow());
        // Closed by hand, or the next round would find the game view showing before its challenge
        // had started.
        dailyGame.view->Close(false);
        Frames(2);
    }
}

TEST_F(DailyTipsTest, TheCalendarKeyOpensOverTheChallengeTipAndGoesBackToIt) {
    daily.ShowUITipChallengeMode(DateTime(2026, 3, 15));
    Frames(30);
    ASSERT_TRUE(Alive(daily.modes.Get()));
    Tap(daily.modes->gameObject(), "BtnCalendar");
    Frames(30);
    ASSERT_TRUE(Alive(daily.calendar.Get()));
    EXPECT_EQ(Top(), daily.calendar.Get());
    // Ok closes the calendar alone; the challenge tip under it has stayed alive and becomes the
    // top view again.
    Tap(daily.calendar->gameObject(), "BtnOk");
    Frames(30);
    EXPECT_FALSE(Alive(daily.calendar.Get()));
    EXPECT_TRUE(Alive(daily.modes.Get()));
    EXPECT_EQ(Top(), daily.modes.Get());
    // The back key closes it like any tip.
    daily.ShowUITipCalendar();
    Frames(30);
    ASSERT_TRUE(Alive(daily.calendar.Get()));
    PressBack();
    Frames(30);
    EXPECT_FALSE(Alive(daily.calendar.Get()));
}

}  // namespace
