// The options and the pause dialog: the switches show and save the settings, the buttons
// reach their openers, and every way the pause dialog goes ends the pause it stands for
// exactly once (the home and restart paths also leave or restart the round).
#include "tests/screens/ScreensFixture.h"

using namespace screenstest;

namespace {

// Runs with the home screen shown and no round started, so the options open over home and closing
// them must leave home shown.
class OptionsTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        home = ShowHome();
        ASSERT_TRUE(home);
    }
    // Goes through the control's opener, so last is the dialog just created; the 30 frames let its
    // opening finish. The opener refuses a second options dialog while one is alive and leaves
    // last as it was, so a test must close the first before opening them again.
    UITipOption* OpenOptions() {
        control.ShowUITipOption();
        Frames(30);
        return dynamic_cast<UITipOption*>(control.last.Get());
    }
    UIHome* home = nullptr;
};

TEST_F(OptionsTest, SwitchesShowTheSavedSettingsWithoutSwitchingAnything) {
    for (bool music : {false, true}) {
        for (bool sound : {false, true}) {
            SCOPED_TRACE(std::string("music ") + (music ? "on" : "off") + ", sound " + (sound ? "on" : "off"));
            DataGameSettingSaver::Instance().SetGameMusic(music);
            DataGameSettingSaver::Instance().SetGameSound(sound);
            // Cleared after the two setters, so the counts below cover the opening alone: a switch
            // set to its saved position must not start or stop the music.
            audio.calls.clear();
            UITipOption* opt = OpenOptions();
            ASSERT_TRUE(opt);
            EXPECT_EQ(opt->ToggleMusic->isOn(), music);
            EXPECT_EQ(opt->ToggleSound->isOn(), sound);
            EXPECT_EQ(audio.Count("music"), 0);
            EXPECT_EQ(audio.Count("stop"), 0);
            EXPECT_EQ(DataGameSettingSaver::Instance().GetMusicOn(), music);
            opt->Close(false);
            Frames(2);
        }
    }
}

TEST_F(OptionsTest, FlippingASwitchSavesItAndMusicFollows) {
    // The row that is tapped and both settings before the tap. The tap must invert its own setting
    // and leave the other: music off starts from true, true and must end at false, true.
    struct Case {
        const char* name;
        const char* row;
        bool musicBefore, soundBefore;
    };
    const Case cases[] = {
        {"music on", "MusicRow", false, true},
        {"music off", "MusicRow", true, true},
        {"sound off", "SoundRow", false, true},
        {"sound on", "SoundRow", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataGameSettingSaver::Instance().SetGameMusic(c.musicBefore);
        DataGameSettingSaver::Instance().SetGameSound(c.soundBefore);
        UITipOption* opt = OpenOptions();
        ASSERT_TRUE(opt);
        audio.calls.clear();
        GameObject* row = TransformHelper::FindChild(opt->gameObject(), c.row);
        // The switch is found by position, as the third child of the row, so reordering the
        // children in the template breaks this tap.
        Tap(row->GetChild(2));  // the switch
        // Saved in the store: a fresh reader sees it.
        DataGameSettingSaver reread;
        const bool music = std::string(c.row) == "MusicRow";
        EXPECT_EQ(reread.GetMusicOn(), music ? !c.musicBefore : c.musicBefore);
        EXPECT_EQ(reread.GetSoundOn(), music ? c.soundBefore : !c.soundBefore);
        // Turning music off must log one stop and turning it on one music call; the sound row must
        // cause neither.
        if (music) EXPECT_EQ(audio.Count(c.musicBefore ? "stop" : "music"), 1);
        else EXPECT_EQ(audio.Count("music") + audio.Count("stop"), 0);
        opt->Close(false);
        Frames(2);
    }
}

TEST_F(OptionsTest, ButtonsReachTheirOpenersAndBackKeyCloses) {
    UITipOption* opt = OpenOptions();
    ASSERT_TRUE(opt);
    control.calls.clear();
    Tap(opt->gameObject(), "BtnLanguage");
    // An assert rather than an expect: had the language dialog not opened, last would still be the
    // options and the close below would hit them.
    ASSERT_EQ(control.calls, std::vector<std::string>{"ShowUITipLanguage"});
    EXPECT_EQ(control.last->FloatParent(), opt);
    control.last->Close(false);
    Frames(2);
    Tap(opt->gameObject(), "BtnStatistics");
    EXPECT_EQ(control.calls.back(), "ShowUITipScoreRecord");
    control.last->Close(false);
    Frames(2);

    Ref<UITipOption> alive = opt;
    const int closes = Effects("mButtonClose");
    PressBack();
    Frames(30);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Effects("mButtonClose"), closes + 1);
    EXPECT_TRUE(home->IsShow());
}

TEST_F(OptionsTest, HowToPlayClosesTheOptionsAndOpensTheGuide) {
    UITipOption* opt = OpenOptions();
    Ref<UITipOption> alive = opt;
    Tap(opt->gameObject(), "BtnHowToPlay");
    Frames(30);
    EXPECT_EQ(control.calls.back(), "ShowUITipHelp");
    EXPECT_FALSE(alive);
    EXPECT_TRUE(home->IsShow());  // the home screen behind is not closed
}

// Starts each test with a classic round in play and a home screen that exists but is hidden, so a
// shown home proves that the dialog opened it.
class PauseTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        home = MakeHome();
        StartClassicRound();
    }
    // As the game screen's pause button does it.
    UITipPause* OpenPause() {
        control.ShowUITipPause();
        // The pause is set on the round after the dialog opens, and the log is cleared last. What
        // a test then finds in game.calls comes from how the dialog goes, without the
        // SetPause(true) made here.
        game.SetPause(true);
        Frames(30);
        game.calls.clear();
        return dynamic_cast<UITipPause*>(control.last.Get());
    }
    int PauseOffs() const { return static_cast<int>(std::count(game.calls.begin(), game.calls.end(), "SetPause(false)")); }
    UIHome* home = nullptr;
};

TEST_F(PauseTest, EveryWayTheDialogGoesEndsThePauseOnce) {
    // Two taps, the back key, two direct closes and a destruction with no close before it; the
    // last one leaves only the dialog's own end to lift the pause.
    enum Way { Resume, CloseButton, BackKey, ClosedFromOutside, ClosedWithoutAnimation, Destroyed };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {
        {"resume", Resume},
        {"close button", CloseButton},
        {"back key", BackKey},
        {"closed from outside", ClosedFromOutside},
        {"closed without animation", ClosedWithoutAnimation},
        {"destroyed", Destroyed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UITipPause* pause = OpenPause();
        ASSERT_TRUE(pause);
        ASSERT_TRUE(game.Paused());
        Ref<UITipPause> alive = pause;
        switch (c.way) {
            case Resume: Tap(pause->gameObject(), "BtnResume"); break;
            case CloseButton: Tap(pause->gameObject(), "BtnClose"); break;
            case BackKey: PressBack(); break;
            case ClosedFromOutside: pause->Close(true); break;
            case ClosedWithoutAnimation: pause->Close(false); break;
            case Destroyed: GameObject::Destroy(pause->gameObject()); break;
        }
        // As soon as the closing begins, not only once the dialog is gone.
        if (c.way != Destroyed) EXPECT_FALSE(game.Paused());
        Frames(30);
        EXPECT_FALSE(alive);
        EXPECT_FALSE(game.Paused());
        // Counted after the 30 frames, when the dialog is gone: a pause ended at the start of the
        // closing must not be ended again by the destruction.
        EXPECT_EQ(PauseOffs(), 1);
        EXPECT_TRUE(game.view->IsShow());
        // Destroyed without closing, it cannot give the top back; nothing dead is left on top.
        if (c.way != Destroyed) EXPECT_EQ(Top(), game.view.Get());
        else EXPECT_EQ(Top(), nullptr);
    }
}

TEST_F(PauseTest, HomeLeavesTheRoundAndShowsHome) {
    UITipPause* pause = OpenPause();
    Tap(pause->gameObject(), "BtnHome");
    EXPECT_FALSE(game.Paused());
    Frames(30);
    EXPECT_FALSE(game.view->IsShow());
    EXPECT_TRUE(home->IsShow());
    EXPECT_EQ(PauseOffs(), 1);
}

TEST_F(PauseTest, RestartStartsOneNewRoundOfTheSameMode) {
    // A mode other than classic, logged as 1 below, shows that the restart takes the mode from the
    // running round; a fixed classic would log 0.
    game.logic->gameMode = GameMode::ScoreChallenge;
    UITipPause* pause = OpenPause();
    GameLevelLogic* old = game.logic.get();
    GameObject* btn = TransformHelper::FindChild(pause->gameObject(), "BtnRestart");
    Tap(btn);
    Tap(btn);  // a double tap
    Frames(30);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"SetPause(false)", "QuitGame(false)", "StartNewGame(1)"}));
    // The addresses can be compared because FakeGame builds the new round before it frees the old
    // one. old is dangling here and must not be dereferenced.
    EXPECT_NE(game.logic.get(), old);
    EXPECT_FALSE(game.Paused());
    EXPECT_TRUE(game.view->IsShow());
}

TEST_F(PauseTest, InterstitialOnLeavingFollowsTheRemoteSetting) {
    for (const char* button : {"BtnHome", "BtnRestart"}) {
        for (bool setting : {false, true}) {
            SCOPED_TRACE(std::string(button) + (setting ? " with" : " without") + " the setting");
            // The home button hides the game screen, so the pass after it needs a new round; after
            // a restart the screen is still shown with its round.
            if (!game.view->IsShow()) StartClassicRound();
            services.remote[UITipPause::kInterstitialSetting] = setting;
            services.calls.clear();
            UITipPause* pause = OpenPause();
            Tap(pause->gameObject(), button);
            Frames(30);
            EXPECT_EQ(services.Count("ShowInterstitial"), setting ? 1 : 0);
        }
    }
}

TEST_F(PauseTest, PauseWithNoRoundDoesNothing) {
    game.logic.reset();
    game.SetPause(true);
    game.SetPause(false);
    EXPECT_EQ(game.GetLevelLogic(), nullptr);
    EXPECT_EQ(game.GetGameMode(), GameMode::Classic);
    EXPECT_EQ(game.GetGameState(), GameState::none);
    // A pause dialog left over a finished round closes without trouble.
    UITipPause* pause = OpenPause();
    Ref<UITipPause> alive = pause;
    PressBack();
    Frames(30);
    EXPECT_FALSE(alive);
    EXPECT_EQ(game.GetLevelLogic(), nullptr);
}

}  // namespace
