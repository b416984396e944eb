// The game screen: board areas and labels per mode, the score count-up, pause, the back key
// and the save when the application goes to the background.
#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "board/BlockMap.h"
#include "board/SaveBox.h"
#include "platform/engine/ui/Text.h"
#include "rules/GameSudoku.h"
#include "rules/PropItem.h"
#include "progress/PlayerManager.h"
#include "shell/ModeTable.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "ui/CurrentTopDialog.h"
#include "ui/TransformHelper.h"
#include "ui/UIFloatDialog.h"
#include "ui/UITipTarget.h"
#include "ui/AnimationController.h"
#include "ui/AudioManager.h"
#include "ui/Localize.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Prefab.h"

namespace {

// Returns the board area with this name, or null when the screen has none. Empty references in the
// list are skipped.
engine::GameObject* Area(const char* name) {
    for (auto& r : Game()->gosBoardContent)
        if (r && r->name == name) return r.Get();
    return nullptr;
}

// The number now shown in the progress label. std::stoi throws on text that does not start with a
// number, which fails the test, so this also relies on the label holding plain digits.
int Label() { return std::stoi(Game()->textProgrss->text); }

// A floating dialog over whatever is on top, as any opener makes one.
UIFloatDialog* FloatOver() {
    // The dialog is built by hand under the floating canvas and needs no template file, so tests
    // that use it do not depend on a shipped dialog.
    engine::GameObject* go = engine::GameObject::Create("TestFloat", Control()->floatCanvas->gameObject());
    auto* d = go->AddComponent<UIFloatDialog>();
    d->Show(false);
    return d;
}

}  // namespace

using UIGameTest = ShellFixture;

TEST_F(UIGameTest, EachModeUsesItsBoardArea) {
    Boot();
    // Shows the screen without starting a round. The label check below needs it, because
    // activeInHierarchy is false while a parent is hidden.
    Game()->Show(false);
    struct Case {
        GameMode mode;
        const char* area;
        bool gifts;
    };
    for (Case c : {Case{GameMode::Classic, "Center", true}, Case{GameMode::ScoreChallenge, "Center", false},
                   Case{GameMode::CollectChallenge, "Center1", false}, Case{GameMode::ClearChallenge, "Center1", false},
                   Case{GameMode::JigsawLevel, "Center2", false}}) {
        // Switches the board area alone, with no round started, so the layout of a mode is tested
        // apart from its rules.
        Game()->ActiveContent(c.mode);
        // All three areas are checked for each mode: the right one must be on, and the one left
        // from the mode before must have been switched off.
        for (const char* name : {"Center", "Center1", "Center2"})
            EXPECT_EQ(Area(name)->activeSelf(), std::string(name) == c.area) << int(c.mode) << " " << name;
        EXPECT_EQ(Game()->mainMap.Get(), TransformHelper::FindChild<MainMap>(Area(c.area), "ItemBoard"));
        engine::GameObject* gifts = TransformHelper::FindChild(Area("Center"), "GiftBox");
        // The classic game and the score challenge share the "Center" area, so the gift boxes in
        // it have to be switched on and off by mode and not with the area.
        if (std::string(c.area) == "Center")
            for (const auto& child : gifts->children()) EXPECT_EQ(child->activeSelf(), c.gifts) << int(c.mode);
        ASSERT_NE(Game()->textProgrss.Get(), nullptr);
        EXPECT_TRUE(Game()->textProgrss->gameObject()->activeInHierarchy()) << int(c.mode);
    }
}

TEST_F(UIGameTest, ClassicHandsTheAnimatorToTheHoldSlotAndShowsTheTrophyLabel) {
    Boot();
    StartClassic();
    ASSERT_NE(Game()->mainMap->extraArea.Get(), nullptr);
    // The hold slot has to use the screen's own animator. The blinking test near the end reads its
    // "hinting" flag from that same animator.
    EXPECT_EQ(Game()->mainMap->extraArea->animator.Get(), Game()->animator.Get());
    engine::GameObject* trophy = nullptr;
    // Entries of this list can be empty, so each one is checked before its name is read.
    for (auto& r : Game()->gosContentShow)
        if (r && r->name == "Trophy") trophy = r.Get();
    ASSERT_NE(trophy, nullptr);
    EXPECT_TRUE(trophy->activeInHierarchy());
    // A new round begins with three pieces dealt.
    EXPECT_EQ(Round()->Tray()->size(), 3u);
}

// A round reaches sounds, effects and dialogs through its connections. They must point to the
// managers of this scene, or the round would play on with nothing heard or shown.
TEST_F(UIGameTest, TheRoundPlaysAndOpensThroughTheScenesManagers) {
    Boot();
    StartClassic();
    const RoundConnections& links = Round()->Connections();
    ASSERT_NE(AudioManager::Existing(), nullptr);
    ASSERT_NE(AnimationController::Existing(), nullptr);
    EXPECT_EQ(links.sounds, static_cast<RoundSounds*>(AudioManager::Existing()));
    EXPECT_EQ(links.effects, static_cast<RoundEffects*>(AnimationController::Existing()));
    EXPECT_EQ(links.dialogs, static_cast<RoundDialogs*>(Control()));
    EXPECT_EQ(&links.Sounds(), links.sounds);
}

// The score jumps at once inside the round, while the label follows in steps. The test samples the
// label on each frame for 2.5 seconds and looks at the values it went through.
TEST_F(UIGameTest, ScoreJumpCountsUpInEvenStepsToTheTrueScore) {
    Boot();
    StartClassic();
    Round()->SetGameState(GameState::playing);
    Round()->gameScore->SetCurrentScore(240);
    std::vector<int> shown;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const int v = Label();
        // Keeps a value when it differs from the one before, and leaves out the zeros at the
        // start. For a score of 240 the list is 5, 10, 15 and so on up to 240.
        if (shown.empty() ? v != 0 : v != shown.back()) shown.push_back(v);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.size(), 48u);  // 240 / 5
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], int(5 * (i + 1)));
    EXPECT_EQ(Round()->progressCount(), 240);
    EXPECT_TRUE(Game()->canCheck || !Game()->IsCountingUp());
}

// A second score arrives while the label is still climbing. The count-up must carry on from the
// number shown, neither starting again at zero nor stopping at the old goal of 240.
TEST_F(UIGameTest, NewScoreDuringACountUpEndsOnTheNewScoreWithoutGoingBack) {
    Boot();
    StartClassic();
    Round()->SetGameState(GameState::playing);
    Round()->gameScore->SetCurrentScore(240);
    Seconds(0.4f);
    const int midway = Label();
    // Makes sure the label really is between the two ends. If the count-up had not begun or was
    // already over, the rest would not test an interruption.
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 240);
    Round()->gameScore->SetCurrentScore(300);
    int last = midway;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // Equal values are allowed, since the label need not change on each frame, but a smaller
        // one means it went back.
        EXPECT_GE(Label(), last);
        last = Label();
    }
    EXPECT_EQ(Label(), 300);
    // The label, the screen's own counter and the round's progress have to agree once the count-up
    // is over.
    EXPECT_EQ(Game()->DisplayedScore(), 300);
    EXPECT_EQ(Round()->progressCount(), 300);
    EXPECT_FALSE(Game()->IsCountingUp());
}

// Both buttons can be reached when no round exists. Neither call may create a round, and the pause
// asked for here must not be remembered by the round that starts later.
TEST_F(UIGameTest, SetPauseWithoutARoundDoesNothing) {
    Boot();
    ASSERT_EQ(Round(), nullptr);
    Game()->SetPause(true);
    Game()->OnBtnShowUITipShop();
    EXPECT_EQ(Round(), nullptr);
    StartClassic();
    EXPECT_FALSE(Round()->GetPuase());
}

TEST_F(UIGameTest, PauseLastsAsLongAsTheDialogThatAskedForIt) {
    Boot();
    StartClassic();
    Game()->OnBtnShowUITipOption();
    Frames(1);
    ZeltoView* top = CurrentTopDialog::Instance()->GetCurrentTopDialog();
    // True when something other than the game screen is on top. The rest of the test uses this, so
    // it works with and without a pause dialog.
    const bool opened = top && top != Game();
    // When the template loads, the dialog has to open, so the early return further down cannot
    // hide a dialog that failed to appear.
    if (engine::Prefabs::Get("UIPause")) ASSERT_TRUE(opened);
    // Without a pause dialog nothing could ever lift a pause, so none is taken.
    EXPECT_EQ(Round()->GetPuase(), opened);
    if (!opened) return;
    top->Close(false);  // any way of closing (here one without the dialog's own button)
    // The pause is lifted after the dialog has gone, so a few frames pass before it is checked.
    Frames(3);
    EXPECT_FALSE(Round()->GetPuase());
}

// The back key is given straight to the game screen, not through the input queue, so it is the
// screen's own check for a dialog on top that is tested.
TEST_F(UIGameTest, BackKeyWithADialogOverTheGameDoesNothing) {
    Boot();
    StartClassic();
    UIFloatDialog* over = FloatOver();
    Frames(1);
    // Emptied first, so that any request for a dialog after this point comes from the back key.
    UIControl::missingDialogs.clear();
    Game()->BackKey();
    Frames(1);
    EXPECT_TRUE(UIControl::missingDialogs.empty());
    EXPECT_EQ(CurrentTopDialog::Instance()->GetCurrentTopDialog(), over);
    EXPECT_FALSE(Round()->GetPuase());

    // The second half is the counterpart: with the dialog gone, the same call must have an effect.
    // This shows that the first call was held back by the dialog and not ignored for another
    // reason.
    over->Close(false);
    Frames(2);
    Game()->BackKey();
    Frames(1);
    ZeltoView* top = CurrentTopDialog::Instance()->GetCurrentTopDialog();
    const bool pauseOpened = top && top != Game();
    // When the pause dialog has no template, its name in the missing list still proves that the
    // back key asked for it.
    const bool pauseAsked = !UIControl::missingDialogs.empty() && UIControl::missingDialogs.back() == "UIPause";
    EXPECT_TRUE(pauseOpened || pauseAsked);
}

TEST_F(UIGameTest, BackgroundSavesOnlyAClassicRound) {
    Boot();
    // Taken after Boot(), so anything start-up writes is already part of it and a difference can
    // only come from the pause event.
    const std::string before = engine::Prefs().GetString("SudokuLevel");
    engine::Input::QueueApp({engine::AppEvent::Pause, true});
    Frames(1);
    EXPECT_EQ(engine::Prefs().GetString("SudokuLevel"), before);  // no round: nothing written

    // Now there is a round worth keeping. Its state and score are set by hand so that the saved
    // values can be recognised.
    StartClassic();
    Round()->SetGameState(GameState::playing);
    Round()->gameScore->SetCurrentScore(77);
    engine::Input::QueueApp({engine::AppEvent::Pause, true});
    Frames(1);
    auto saved = Stored("SudokuLevel");
    // Stored() gives nothing for a record that is absent or cannot be parsed, so this also checks
    // that valid JSON was written.
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["score"], 77);
    // The state is saved as the number of the enum value, so reordering GameState would change the
    // meaning of records already on players' devices.
    EXPECT_EQ((*saved)["gameState"], int(GameState::playing));
}

// Closing the screen has to save first and then free the round. After that the score can be read
// from the store alone, since Round() is null and older pointers to the round are no longer valid.
TEST_F(UIGameTest, LeavingTheScreenSavesAPlayingRoundAndDropsIt) {
    Boot();
    StartClassic();
    Round()->SetGameState(GameState::playing);
    Round()->gameScore->SetCurrentScore(55);
    Game()->Close(false);
    Frames(1);
    EXPECT_EQ(Round(), nullptr);
    auto saved = Stored("SudokuLevel");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["score"], 55);
}

// Once a round is complete its ending effects may still be running, and a pause dialog opened then
// would come between them and the result. The button therefore does nothing until the effects are
// over.
TEST_F(UIGameTest, PauseButtonWaitsForTheEndingEffects) {
    Boot();
    ASSERT_NE(engine::Prefabs::Get("UIPause"), nullptr) << "the shipped template \"UIPause\" does not load";
    StartClassic();
    Round()->SetGameState(GameState::complete);
    Round()->DelLevelLogic.Clear();  // keep the ending itself out of this
    engine::GameObject* fx = engine::GameObject::Create("TestEffect");
    AnimationController::Instance()->AddAnimToList(fx, 1.0f);
    // Confirms that the registered object counts as a running effect. Without this the first press
    // could be refused for some other reason.
    ASSERT_TRUE(static_cast<GameSudoku*>(Round())->IsAnimsInPlaying());
    Game()->OnBtnShowUITipOption();
    Frames(1);
    EXPECT_EQ(CurrentTopDialog::Instance()->GetCurrentTopDialog(), Game());
    EXPECT_FALSE(Round()->GetPuase());
    // The effect counts as over once its object is gone, and the same button press then opens the
    // dialog and pauses the round.
    engine::GameObject::Destroy(fx);  // the effect is over
    Frames(1);
    Game()->OnBtnShowUITipOption();
    Frames(1);
    EXPECT_NE(CurrentTopDialog::Instance()->GetCurrentTopDialog(), Game());
    EXPECT_TRUE(Round()->GetPuase());
}

TEST_F(UIGameTest, GameScreenLabelsAreTranslatedAndFitInEveryLanguage) {
    Boot();
    StartClassic();
    // Switched on so that its label is among those checked, although a new round keeps it hidden.
    Game()->goBestScoreTag->SetActive(true);
    // The language is shared by the whole process, so it is remembered here and set back after the
    // loop.
    const std::string before = engine::Localization::CurrentLanguage();
    for (const std::string& language : engine::Localization::Languages()) {
        ASSERT_TRUE(engine::Localization::SetLanguage(language));
        // One frame lets the labels pick up the new language before they are read.
        Frames(1);
        for (Localize* l : Game()->gameObject()->GetComponentsInChildren<Localize>()) {
            engine::Text* t = l->gameObject()->GetComponent<engine::Text>();
            ASSERT_NE(t, nullptr) << l->term;
            EXPECT_EQ(t->text, engine::Localization::Translate(l->term)) << language;
            // The check above would pass if both sides fell back to the term itself, so a label
            // that still shows its term is caught here.
            EXPECT_NE(t->text, l->term) << language << ": " << l->term << " has no text";
            // The width the text asks for must not exceed its box. This is what fails when a
            // translation is too long for the layout.
            EXPECT_LE(t->preferredWidth(), t->transform().rect().width) << language << ": " << t->text;
        }
    }
    engine::Localization::SetLanguage(before);
}

TEST_F(UIGameTest, NewBestIsAnnouncedOnceAfterTheCountUpAndWaitsForEffects) {
    // The second pass boots on the store that the first one left, with 240 as the best score, so
    // the best is set to 150 again in each pass.
    for (bool effectPlaying : {false, true}) {
        SCOPED_TRACE(effectPlaying ? "effect playing" : "no effect");
        Boot();
        PlayerManager::Instance().SavePlayerBestScore(150);
        StartClassic();
        ASSERT_FALSE(Game()->goBestScoreTag->activeSelf());
        engine::GameObject* fx = nullptr;
        if (effectPlaying) {
            fx = engine::GameObject::Create("TestEffect");
            AnimationController::Instance()->AddAnimToList(fx, 10.0f);
        }
        // Counts the announcements by object name among the direct children of the screen, so both
        // a missing and a doubled one can be seen.
        auto newBests = [] {
            int n = 0;
            for (const auto& c : Game()->gameObject()->children()) n += c->name == "ItemEfNewBest";
            return n;
        };
        Round()->SetGameState(GameState::playing);
        Round()->gameScore->SetCurrentScore(240);
        int frames = 0;
        // Both conditions are needed: in the first frames the count-up may not have begun, and
        // then IsCountingUp() is false while the label still shows the old number.
        while (Game()->IsCountingUp() || Label() != 240) {
            // Allows at most 5 seconds of game time, so a count-up that gets stuck fails the test
            // and does not hang it.
            ASSERT_LT(++frames, 300);
            EXPECT_EQ(newBests(), 0) << "before the count-up ended";
            Frames(1);
        }
        Frames(2);
        // With an effect running, the announcement is put off but not dropped. The effect object
        // stays alive until the end of the pass, so the wait has a limit of its own: 0.6 seconds
        // later the announcement is there even though the effect is not over.
        if (effectPlaying) {
            EXPECT_EQ(newBests(), 0);
            Seconds(0.6f);
        }
        EXPECT_EQ(newBests(), 1);
        EXPECT_TRUE(Game()->goBestScoreTag->activeSelf());
        EXPECT_EQ(Game()->textBestScore->text, "240");
        // The new best must reach the player's records as well as the label, because the records
        // are what the next round compares with.
        EXPECT_EQ(PlayerManager::Instance().GetPlayerBestScore(), 240);
        // The score is still above the old best of 150 during this second, so a check repeated on
        // each frame would announce it again.
        Seconds(1.0f);
        EXPECT_EQ(newBests(), 1) << "announced once";
        if (fx) engine::GameObject::Destroy(fx);
    }
}

// 160 points against a phase of 150 earn one gift and leave 160 - 150 = 10 towards the next. Both
// the stored target score and the progress bar must show that remainder.
TEST_F(UIGameTest, PhaseGiftIsHandedOutAfterTheCountUp) {
    Boot();
    StartClassic();
    PlayerManager::Instance().AddUpTargetScore(160);  // one phase of 150 earned
    Round()->SetGameState(GameState::playing);
    Round()->gameScore->SetCurrentScore(160);
    Seconds(2.5f);
    // With a full width of zero the bar check at the end would compare zero with zero and prove
    // nothing.
    ASSERT_GT(Game()->maxBarWidth, 0);
    EXPECT_EQ(Label(), 160);
    EXPECT_EQ(PlayerManager::Instance().GetTargetScore(), 10);
    EXPECT_EQ(Game()->textRewardCount->text.substr(0, 1), "+");
    // With 10 of 150 points the bar has a fifteenth of its full width. The half unit of tolerance
    // allows for rounding.
    EXPECT_NEAR(Game()->uiProgressBar->transform().sizeDelta.x, Game()->maxBarWidth * 10 / 150.0f, 0.5f);
}

// ------------------------------------------------------------------ the mode table

TEST_F(UIGameTest, EveryModeOfTheTableFindsItsAreaAndLabelOnTheScreen) {
    // Goes through the mode numbers below Count, so a mode added to the enum without a row in the
    // table fails here. The names in each row are then looked up on the real screen, where a
    // misspelt one would otherwise go unnoticed until the mode was played.
    Boot();
    for (int m = 0; m < static_cast<int>(GameMode::Count); ++m) {
        const ModeEntry* entry = FindMode(static_cast<GameMode>(m));
        ASSERT_NE(entry, nullptr) << "mode " << m << " has no row";
        EXPECT_EQ(entry->mode, static_cast<GameMode>(m));
        engine::GameObject* area = Area(entry->boardArea);
        ASSERT_NE(area, nullptr) << "mode " << m << ": no area " << entry->boardArea;
        EXPECT_NE(TransformHelper::FindChild<MainMap>(area, "ItemBoard"), nullptr) << "mode " << m;
        // A row may leave out the progress label, and then there is nothing to look up.
        if (!entry->progressLabel) continue;
        bool found = false;
        for (auto& r : Game()->gosContentShow)
            if (r && r->name == entry->progressLabel && r->GetComponentInChildren<engine::Text>(true)) found = true;
        EXPECT_TRUE(found) << "mode " << m << ": no label " << entry->progressLabel;
    }
    // Count marks the end of the enum and is not a mode, so the lookup must return null for it and
    // not read past the table.
    EXPECT_EQ(FindMode(GameMode::Count), nullptr);
    ASSERT_NE(ContinuedMode(), nullptr);
    // A row without a maker cannot start a round, so the mode used for continuing a game must have
    // one.
    EXPECT_NE(ContinuedMode()->make, nullptr);
}

TEST_F(UIGameTest, AModeNotInThisBuildChangesNothing) {
    Boot();
    for (GameMode mode : {GameMode::Test, GameMode::Count}) {
        // Accepts both ways a mode can be unavailable: no row at all, or a row without a maker. If
        // one of these modes is added later, the test stops here and asks for another example.
        ASSERT_TRUE(FindMode(mode) == nullptr || FindMode(mode)->make == nullptr) << int(mode);
        // A new capture for each mode, so a warning logged for the first cannot count for the
        // second.
        engine::LogCapture log;
        Game()->StartNewGame(mode);
        Frames(2);
        // The request must be turned down before anything has changed: no round, the game screen
        // still closed and the home screen still shown.
        EXPECT_EQ(Round(), nullptr) << int(mode);
        EXPECT_FALSE(Game()->IsShow()) << int(mode);
        EXPECT_TRUE(Home()->IsShow()) << int(mode);
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Warning, "not in this build")) << int(mode);
    }
}

// The props are the classic game's and the score challenge's; the other challenges play
// only the level's pieces.
TEST_F(UIGameTest, PropsShowInTheClassicGameAndTheScoreChallengeOnly) {
    Boot();
    struct Case {
        GameMode mode;
        bool props;
    };
    for (const Case& c : {Case{GameMode::Classic, true}, Case{GameMode::ScoreChallenge, true},
                          Case{GameMode::CollectChallenge, false}, Case{GameMode::ClearChallenge, false}}) {
        SCOPED_TRACE(int(c.mode));
        if (c.mode == GameMode::Classic) StartClassic();
        else Game()->StartChallengeGame(c.mode, DateTime(2026, 3, 3), 5);
        // A challenge opens with its target tip, which holds the round. Three seconds are enough
        // for it to go away by itself.
        Seconds(3);
        ASSERT_NE(Round(), nullptr);
        ASSERT_FALSE(Game()->propItems.empty());
        for (auto& ref : Game()->propItems) EXPECT_EQ(ref->gameObject()->activeInHierarchy(), c.props) << ref->gameObject()->name;
        // The manager of the props exists in the same modes that show them, so code that uses it
        // has to expect null in the other challenges.
        EXPECT_EQ(Game()->propMangager != nullptr, c.props);
    }
    // In the score challenge the refresh prop deals a new tray and is charged.
    Game()->StartChallengeGame(GameMode::ScoreChallenge, DateTime(2026, 3, 3), 5);
    Seconds(3);
    const int refresh = static_cast<int>(PropType::refresh);
    // Starts with two, so that one use leaves 1. That tells a single charge from none (2) and from
    // a double one (0).
    PlayerManager::Instance().SetProp(refresh, 2);
    Game()->RefreshProps();
    PropItem* button = nullptr;
    for (auto& ref : Game()->propItems)
        if (ref->propType == PropType::refresh) button = ref.Get();
    ASSERT_NE(button, nullptr);
    Round()->SetGameState(GameState::playing);
    // One finger on the button, as a tap has.
    engine::Input::NotePointer({engine::PointerPhase::Down, 0, {10, 10}});
    // Calls the button's handler directly. The pointer noted above stands in for the finger that
    // the handler would find during a real tap.
    button->OnBtnRefreshConainerList();
    engine::Input::NotePointer({engine::PointerPhase::Up, 0, {10, 10}});
    Seconds(1);
    EXPECT_EQ(PlayerManager::Instance().GetProp(refresh), 1);
}

// Props bought in the shop over the game show as soon as the game screen is shown again.
TEST_F(UIGameTest, PropsBoughtInTheShopShowWhenTheGameIsShownAgain) {
    Boot();
    StartClassic();
    ASSERT_FALSE(Game()->propItems.empty());
    // Starting from zero and refreshing the labels makes sure that the 7 expected at the end was
    // not there before.
    for (int type : {1, 2}) PlayerManager::Instance().SetProp(type, 0);
    Game()->RefreshProps();
    Game()->OnBtnShowUITipShop();
    Seconds(0.5f);
    for (int type : {1, 2}) PlayerManager::Instance().AddProp(type, 7);  // bought in the shop
    // The screen was not closed while the shop was open, so showing it again must refresh the
    // counts even though it is already up.
    Game()->Show(false);  // the shop closes and shows the screen behind
    for (auto& ref : Game()->propItems) {
        ASSERT_TRUE(ref && ref->textPropCount) ;
        EXPECT_EQ(ref->textPropCount->text, "7") << ref->gameObject()->name;
    }
}

// ------------------------------------------------------------------ the screen's animator

// The screen is a copy of its template: its animator must come with it, or the phase gift's
// animation and the hold slot's blinking never play.
TEST_F(UIGameTest, ThePhaseGiftAnimationPlays) {
    Boot();
    StartClassic();
    ASSERT_NE(Game()->animator.Get(), nullptr);
    engine::GameObject* gift = TransformHelper::FindChild(Area("Center"), "GiftBox/Gift");
    ASSERT_NE(gift, nullptr);
    PlayerManager::Instance().AddUpTargetScore(160);  // one phase of 150 earned
    Round()->SetGameState(GameState::playing);
    Round()->gameScore->SetCurrentScore(160);
    // The animation lasts for part of the loop, so the state is collected over all frames. A
    // single look at the end would miss it.
    bool played = false;
    float largest = 0;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        played = played || Game()->animator->IsInState(GameSudoku::kGiftState, GameSudoku::kGiftLayer);
        // The largest scale shows that the animation really moves the gift box. The state check
        // alone would pass with a clip that is bound to nothing.
        largest = std::max(largest, gift->transform().localScale.x);
    }
    EXPECT_TRUE(played);
    EXPECT_GT(largest, 1.2f) << "the gift box swells";
    EXPECT_FALSE(Game()->animator->IsInState(GameSudoku::kGiftState, GameSudoku::kGiftLayer)) << "and settles";
}

TEST_F(UIGameTest, TheHoldSlotBlinksWhenItsTheOnlyWayOut) {
    Boot();
    StartClassic();
    MainMap* board = Game()->mainMap.Get();
    SaveBox* slot = board->extraArea.Get();
    ASSERT_NE(slot, nullptr);
    // The slot must be empty, because an occupied one could not take the last piece and the round
    // would have no move left.
    ASSERT_TRUE(slot->GetEmpty());
    // One piece left in the tray, and it fits nowhere on a full board.
    std::vector<BlockContainer*>& tray = *Round()->Tray();
    while (tray.size() > 1) Round()->containerManager->UseContainer(tray.back(), false);
    // Marks each cell as taken directly, without placing pieces, so no full lines are cleared
    // while the board is being filled.
    for (auto& row : board->mapBlockList)
        for (BlockMap* cell : row) cell->SetClearCount(1);
    Round()->SetGameState(GameState::playing);
    // Makes the round look for remaining moves. The board offers none, so the free hold slot is
    // what keeps the round from ending.
    Round()->NextRound();
    EXPECT_EQ(Round()->gameState, GameState::playing) << "parking the piece is still a move";
    EXPECT_TRUE(slot->hinting);
    // The start values lie outside any expected scale, so the first frame replaces both. A pulse
    // shows as a difference between the extremes over one second.
    float smallest = 10, largest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        smallest = std::min(smallest, slot->transform().localScale.x);
        largest = std::max(largest, slot->transform().localScale.x);
    }
    EXPECT_GT(largest - smallest, 0.05f) << "the slot pulses";
    ASSERT_NE(Game()->animator.Get(), nullptr);
    EXPECT_TRUE(Game()->animator->GetBool("hinting"));
}

// The target tip holds the challenge's own round (the one just started, not the one before),
// and lets go however it goes; after it, the pause button and the back key work in every
// challenge as in the classic game.
TEST_F(UIGameTest, TheTargetTipHoldsTheNewRoundAndPauseAndBackWorkInEveryChallenge) {
    Boot();
    ASSERT_NE(engine::Prefabs::Get(UITipTarget::kResource), nullptr);
    ASSERT_NE(engine::Prefabs::Get("UIPause"), nullptr);
    // The tip can go in three ways: when its time is up, by the back key, or closed by other code.
    // The pause has to be lifted in each case, so it cannot depend on one particular button or
    // timer.
    enum class TipGoes { byItself, byBackKey, closedElsewhere };
    struct Case {
        GameMode mode;
        TipGoes tip;
    };
    const Case cases[] = {
        {GameMode::ScoreChallenge, TipGoes::byItself},   {GameMode::CollectChallenge, TipGoes::byBackKey},
        {GameMode::ClearChallenge, TipGoes::closedElsewhere}, {GameMode::ScoreChallenge, TipGoes::byBackKey},
    };
    auto top = [] { return CurrentTopDialog::Instance()->GetCurrentTopDialog(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.mode)) + " tip " + std::to_string(int(c.tip)));
        // Puts a classic round on the screen first, so that there is an older round the tip could
        // wrongly hold.
        StartClassic();  // a round already on the screen
        // Kept for comparing addresses. The old round is not used through this pointer after the
        // challenge has started.
        GameLevelLogic* before = Round();
        Game()->StartChallengeGame(c.mode, DateTime(2026, 3, 3), 5);
        Frames(2);
        ASSERT_NE(Round(), nullptr);
        ASSERT_NE(Round(), before);
        ASSERT_EQ(Round()->gameMode, c.mode);
        ZeltoView* tip = top();
        ASSERT_NE(tip, nullptr);
        // Checks the kind of dialog on top, since any other one could also have paused the round.
        ASSERT_NE(dynamic_cast<UITipTarget*>(tip), nullptr) << tip->gameObject()->name;
        EXPECT_TRUE(Round()->GetPuase()) << "the tip holds the new round";

        switch (c.tip) {
            case TipGoes::byItself: Seconds(2.5f); break;
            case TipGoes::byBackKey:
                // Sent through the input queue, so the key takes the real path to whatever is on
                // top and is not handed to the tip directly.
                engine::Input::QueueKey(engine::KeyCode::Back);
                Seconds(1);
                break;
            case TipGoes::closedElsewhere:
                tip->Close(false);
                Frames(2);
                break;
        }
        EXPECT_EQ(top(), Game()) << "the tip has gone";
        EXPECT_FALSE(Round()->GetPuase()) << "and the round goes on";

        // Back key and pause button, before the first move and after it.
        for (GameState state : {GameState::start, GameState::playing}) {
            SCOPED_TRACE(int(state));
            // The state is set by hand, so both the untouched round and the running one are tested
            // without playing a move.
            Round()->SetGameState(state);
            engine::Input::QueueKey(engine::KeyCode::Back);
            Seconds(0.5f);
            ASSERT_NE(top(), Game()) << "the back key opens the pause dialog";
            EXPECT_TRUE(Round()->GetPuase());
            // The same key now has to reach the pause dialog and not the game screen beneath it,
            // which would otherwise try to open another.
            engine::Input::QueueKey(engine::KeyCode::Back);
            Seconds(1);
            EXPECT_EQ(top(), Game()) << "and closes it";
            EXPECT_FALSE(Round()->GetPuase());
            Game()->OnBtnShowUITipOption();
            Frames(1);
            ASSERT_NE(top(), Game()) << "the pause button opens it";
            EXPECT_TRUE(Round()->GetPuase());
            // Closed by code this time and not by the back key, so the pause is seen to end in
            // both ways.
            top()->Close(false);
            Frames(2);
            EXPECT_FALSE(Round()->GetPuase());
        }
        // Takes the round out of the playing state before the next case starts a classic game over
        // it.
        Round()->SetGameState(GameState::none);
    }
}
