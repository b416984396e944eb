// The home screen: its play button continues a saved classic game only when one was saved
// while playing, every button reaches its opener, it shows fresh coins and best score, keeps
// the banner hidden while shown, and the back key sends the app away only with nothing on it.
#include "tests/screens/ScreensFixture.h"

using namespace screenstest;

namespace {

// Every test starts with home on screen and with the daily and trophy views present but hidden, so
// a view found showing later was opened by the test.
class HomeTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        home = ShowHome();
        ASSERT_TRUE(home);
        control.daily = MakeView("UIDailyChallenge");
        control.trophies = Own(UIDialog::Create<UITrophyDisplay>(canvas, "UITrophyDisplay"));
        ASSERT_TRUE(control.trophies);
        control.trophies->gameObject()->SetActive(false);
    }
    // Makes a bare dialog that fills the canvas, with no buttons of its own. The object is
    // switched off before the component is added, so the dialog starts out hidden.
    UIDialog* MakeView(const char* name) {
        GameObject* go = GameObject::Create(name, canvas);
        go->transform().Stretch();
        go->SetActive(false);
        return go->AddComponent<UIDialog>();
    }
    UIHome* home = nullptr;
};

TEST_F(HomeTest, PlayContinuesOnlyAGameSavedWhilePlaying) {
    // An empty saved means that no save is written at all, which differs from a save in any of the
    // three states.
    struct Case {
        const char* name;
        std::optional<GameState> saved;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing saved", std::nullopt, "StartNewGame(0)"},
        {"saved while playing", GameState::playing, "ContinueGame"},
        {"saved after the end", GameState::complete, "StartNewGame(0)"},
        {"saved before the first move", GameState::start, "StartNewGame(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, or the save of the case before would decide what Play does in
        // this one.
        engine::Prefs().DeleteKey("SudokuLevel");
        // The 120 and the empty map are the same for each state, so the state alone can make the
        // difference between continuing and starting anew.
        if (c.saved) PlayerManager::Instance().SaveSudokuLevelProgress(*c.saved, 120, DataMapInfo{});
        game.calls.clear();
        // Play leaves the game view up and home closed; both are put back before the next tap.
        game.view->Close(false);
        home->Show(false);
        Frames(2);
        Tap(home->gameObject(), "BtnPlay");
        Frames(30);
        // The whole list is compared, so continuing and then also starting a new game would fail.
        EXPECT_EQ(game.calls, std::vector<std::string>{c.expected});
        EXPECT_FALSE(home->IsShow());
    }
}

TEST_F(HomeTest, EachButtonReachesItsOpener) {
    struct Case {
        const char* button;
        const char* call;
    };
    const Case cases[] = {
        {"BtnSettings", "ShowUITipOption"},
        {"BtnShop", "ShowUITipShop"},
        {"BtnAdd", "ShowUITipShop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        control.calls.clear();
        Tap(home->gameObject(), c.button);
        // Checked right after the tap with no frames run: these openers are called within the tap,
        // while home stays open.
        EXPECT_EQ(control.calls, std::vector<std::string>{c.call});
        // The dialog it opened floats on the home screen; close it for the next case.
        ASSERT_TRUE(control.last);
        EXPECT_EQ(control.last->FloatParent(), home);
        control.last->Close(false);
        Frames(2);
    }
}

TEST_F(HomeTest, JigsawLeavesAndOpensTheBrowserAfterTheClosing) {
    Tap(home->gameObject(), "BtnJigsaw");
    EXPECT_TRUE(control.calls.empty());  // not before the closing
    Frames(30);
    EXPECT_EQ(control.calls, std::vector<std::string>{"ShowUIJigsawAndCheck"});
    EXPECT_FALSE(home->IsShow());
}

TEST_F(HomeTest, JigsawNotInTheBuildKeepsThePlayerOnHome) {
    // The button has to find this out before it starts the closing; otherwise home would leave
    // with no screen to follow it.
    control.jigsawBuilt = false;
    Tap(home->gameObject(), "BtnJigsaw");
    Frames(30);
    EXPECT_TRUE(control.calls.empty());
    EXPECT_TRUE(home->IsShow());
    EXPECT_FALSE(home->IsClosing());
    EXPECT_EQ(Top(), home) << "home still takes the back key";
}

// Once Play (or Jigsaw) has started home's closing, no other button may open anything over
// the screen that comes next.
TEST_F(HomeTest, EveryButtonIsIgnoredOnceHomeIsClosing) {
    // Seven late buttons after each of two ways out make 14 pairs. BtnJigsaw is on both sides, so
    // tapping it twice is covered too.
    const char* buttons[] = {"BtnSettings", "BtnShop", "BtnAdd", "BtnTrophies", "BtnDaily", "BtnJigsaw", "BtnLeaderboard"};
    for (const char* leave : {"BtnPlay", "BtnJigsaw"}) {
        for (const char* late : buttons) {
            SCOPED_TRACE(std::string(leave) + " then " + late);
            // A failed case must not spoil the next one.
            if (control.last) control.last->Close(false);
            control.trophies->gameObject()->SetActive(false);
            game.view->Close(false);
            home->Show(false);
            Frames(2);
            control.calls.clear();
            services.calls.clear();
            game.calls.clear();
            Tap(home->gameObject(), leave);
            // Without a closing under way the late tap would be an ordinary one, and the case
            // would prove nothing.
            ASSERT_TRUE(home->IsClosing());
            Frames(3);  // well within the closing
            Tap(home->gameObject(), late);
            Frames(30);
            EXPECT_FALSE(control.trophies->IsShow());
            EXPECT_FALSE(control.daily->IsShow());
            EXPECT_FALSE(control.last) << "a dialog opened over the next screen";
            std::vector<std::string> expected;
            // The opener of the first Jigsaw tap still runs once the closing ends. A late second
            // tap must not add another entry.
            if (std::string(leave) == "BtnJigsaw") expected.push_back("ShowUIJigsawAndCheck");
            EXPECT_EQ(control.calls, expected);
            // Only the leaderboard call is looked for, since leaving home makes service calls of
            // its own, such as ShowBanner.
            EXPECT_TRUE(std::find(services.calls.begin(), services.calls.end(), "InitLeaderboard") ==
                        services.calls.end());
            EXPECT_FALSE(home->IsShow());
        }
    }
}

TEST_F(HomeTest, DailyChallengeIsAJumpAndTrophiesShowOverHome) {
    Tap(home->gameObject(), "BtnTrophies");
    Frames(30);
    EXPECT_TRUE(control.trophies->IsShow());
    EXPECT_TRUE(home->IsShow());
    EXPECT_EQ(Top(), control.trophies.Get());
    control.trophies->gameObject()->SetActive(false);
    home->Show(false);
    Frames(2);

    Tap(home->gameObject(), "BtnDaily");
    // Hidden at once, without its closing.
    EXPECT_FALSE(home->IsShow());
    EXPECT_TRUE(control.daily->IsShow());
    // The jump keeps the daily view as home's sonDialog, even though home itself is hidden.
    EXPECT_EQ(home->sonDialog.Get(), control.daily.Get());
}

TEST_F(HomeTest, TrophiesShownOverHomeTakeTheBackKeyAndHandBackToHome) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        // Cleared in each round, so the count below covers just this way back.
        services.calls.clear();
        Tap(home->gameObject(), "BtnTrophies");
        Frames(30);
        ASSERT_TRUE(control.trophies->IsShow());
        if (byKey) PressBack();
        else Tap(control.trophies->gameObject(), "BtnBack");
        Frames(30);
        EXPECT_FALSE(control.trophies->IsShow());
        // The trophies took the back key; had it reached home, the app would have been sent away.
        EXPECT_EQ(services.Count("MoveAppToBackground"), 0);
        // Back where it came from, and only there.
        EXPECT_TRUE(home->IsShow());
        EXPECT_FALSE(control.daily->IsShow());
        EXPECT_EQ(Top(), home);
    }
    // Opened next from the daily challenges, it goes back to them without the home screen.
    home->gameObject()->SetActive(false);
    control.trophies->Show(true);
    Frames(30);
    // The same button as above with another outcome: home was inactive when the trophies were
    // shown, so they hand over to the daily view.
    Tap(control.trophies->gameObject(), "BtnBack");
    Frames(30);
    EXPECT_TRUE(control.daily->IsShow());
    EXPECT_FALSE(home->IsShow());
}

TEST_F(HomeTest, ShowingRefreshesCoinsAndBestAndHidesTheBanner) {
    EXPECT_EQ(TextOf(home->gameObject(), "Value"), std::to_string(PlayerManager::Instance().GetPlayerCoins()));
    PlayerManager::Instance().AddPlayerCoins(275);
    PlayerManager::Instance().SaveScore(4321);
    services.calls.clear();
    // Closing without the animation gives the banner back at once, and that is the only service
    // call it makes.
    home->Close(false);
    EXPECT_EQ(services.calls, std::vector<std::string>{"ShowBanner"});
    EXPECT_FALSE(home->BlocksBanner());
    home->Show(true);
    EXPECT_EQ(services.Count("HideBanner"), 1);
    EXPECT_TRUE(home->BlocksBanner());
    // Coins and score were changed before home was closed, so the new texts come from showing it
    // again.
    EXPECT_EQ(home->textPlayerCoins->text, std::to_string(PlayerManager::Instance().GetPlayerCoins()));
    EXPECT_EQ(home->textBestScore->text, "4321");
    // At least one and not exactly one, because home was already shown once in SetUp.
    EXPECT_GE(Effects("mUISwitchIn"), 1);
}

TEST_F(HomeTest, BackKeySendsTheAppAwayOnlyWithNothingOnIt) {
    control.ShowUITipOption();
    Frames(30);
    // The first press is used up by the option dialog. Only the second, with home on top, reaches
    // the app.
    PressBack();
    Frames(30);
    EXPECT_EQ(services.Count("MoveAppToBackground"), 0);
    EXPECT_TRUE(home->IsShow());
    EXPECT_EQ(Top(), home);
    PressBack();
    EXPECT_EQ(services.Count("MoveAppToBackground"), 1);
    EXPECT_TRUE(home->IsShow());  // the game does not quit
}

TEST_F(HomeTest, LeaderboardShowsAtOnceWhenSignedInAndAgainAfterTheReport) {
    struct Case {
        const char* name;
        bool signedIn, signInSucceeds;
        std::vector<std::string> expected;
    };
    const int best = 777;
    PlayerManager::Instance().SaveScore(best);
    // When already signed in, the board opens at once and the sign-in still runs; its success
    // reports the best score and opens the board again, hence ShowLeaderboard twice. A failed
    // sign-in ends after InitLeaderboard, with no report and no board.
    const Case cases[] = {
        {"signed in", true, true, {"ShowLeaderboard", "InitLeaderboard", "ReportScore(777)", "ShowLeaderboard"}},
        {"signs in now", false, true, {"InitLeaderboard", "ReportScore(777)", "ShowLeaderboard"}},
        {"sign-in fails", false, false, {"InitLeaderboard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.calls.clear();
        services.signedIn = c.signedIn;
        services.signInSucceeds = c.signInSucceeds;
        Tap(home->gameObject(), "BtnLeaderboard");
        // Compared straight after the tap and in order, so the score has to be reported before the
        // board that follows the sign-in.
        EXPECT_EQ(services.calls, c.expected);
    }
}

}  // namespace
