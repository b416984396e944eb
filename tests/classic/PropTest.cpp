// The prop buttons: rotation mode with its charging, the refresh prop, their counters.
#include "ClassicFixture.h"
#include "platform/engine/Localization.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "rules/PropItem.h"
#include "rules/PropMangager.h"

namespace {

// Drives the rotation switch and the refresh button as a player's finger would and compares the
// stock, the coins, the counters and the tray with what the charging rules demand. The fixture
// builds two prop items by hand, starts a game and hands both to a manager, which links them from
// then on. Order matters: a game is started first, the stock is written next, and SetUpProps comes
// after both because it takes the current game and reads the stock into the counters. Time passes
// through RunSeconds, so a check placed before it sees the moment of the press and one after it
// sees the finished animation.
constexpr int kRotate = 1;
constexpr int kRefresh = 2;

// A mode whose turns are free (the tutorial's kind) says so through its hook.
struct FreeTurns : GameSudoku {
    using GameSudoku::GameSudoku;
    // With this false, placing a turned piece leaves props and coins alone, and the switch goes on
    // even with 0 props and 0 coins.
    bool ChargesRotation() const override { return false; }
};

class PropTest : public ClassicFixture {
protected:
    PropItem* rotation = nullptr;
    PropItem* refresh = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Button* button = nullptr;
    // Built by SetUpProps, not by SetUp, so that a test can choose the stock first.
    std::unique_ptr<PropMangager> props;

    void SetUp() override {
        ClassicFixture::SetUp();
        rotation = MakeItem("PropRotate", PropType::rotate);
        toggle = rotation->gameObject()->AddComponent<engine::Toggle>();
        refresh = MakeItem("PropRefresh", PropType::refresh);
        button = refresh->gameObject()->AddComponent<engine::Button>();
        Start(true);
        ClearBoard();
    }
    void TearDown() override {
        // The manager was given a raw pointer to the game, so it goes before the base fixture
        // takes its own objects down.
        props.reset();
        ClassicFixture::TearDown();
    }
    // Fills in by hand the references PropItem works with. The caller adds the Toggle or Button to
    // the same object, and that has to happen before SetUpProps.
    PropItem* MakeItem(const std::string& name, PropType type) {
        engine::GameObject* go = engine::GameObject::Create(name, root);
        auto* item = go->AddComponent<PropItem>();
        item->propType = type;
        item->textPropCount = engine::GameObject::Create("Count", go)->AddComponent<engine::Text>();
        item->goPayTip = engine::GameObject::Create("PayTip", go);
        return item;
    }
    // The props as the game screen sets them up for a round, counters refreshed after each placement.
    void SetUpProps() {
        props = std::make_unique<PropMangager>(std::vector<PropItem*>{rotation, refresh}, game.get());
        props->Init();
        props->UpdateItemsInfo();
        // The callback belongs to one game, so a test that starts another must call SetUpProps
        // again. It goes through the props member and thus reaches the manager held at that time.
        game->afterMatchGameCB = [this] { props->UpdateItemsInfo(); };
    }
    void SetStock(int rotateProps, int refreshProps, int coins) {
        Records().SetProp(kRotate, rotateProps);
        Records().SetProp(kRefresh, refreshProps);
        // Spending the whole balance first makes the coins an absolute amount: with 50 left over
        // from an earlier case, 50 are spent and 150 added, giving 150 and not 200. The counters
        // on screen don't change here; they wait for UpdateItemsInfo.
        Records().UsePlayerCoins(Records().GetPlayerCoins());
        Records().AddPlayerCoins(coins);
    }
    // A tap on the switch by the player's finger.
    void TapSwitch() {
        // The finger must be down while the value changes, because the switch ignores a change
        // made without exactly one finger.
        FingerDown();
        toggle->SetIsOn(!toggle->isOn());
        FingerUp();
    }
    void TapRefresh() {
        FingerDown();
        button->onClick.Invoke();
        FingerUp();
    }
    // A press and release on the same piece with no drag between them is one quarter turn. The
    // 0.25 s after each tap passes before the next tap or the drop, and 0 turns leaves the piece
    // untouched.
    void TurnPiece(BlockContainer* piece, int turns) {
        for (int i = 0; i < turns; ++i) {
            engine::PointerEventData e;
            e.pointerCurrentRaycast.gameObject = piece->gameObject();
            game->OnPointerDown(e);
            game->OnPointerUp(e);
            RunSeconds(0.25f);
        }
    }
};

TEST_F(PropTest, CountersShowTheStockAndThePriceWhenNoneIsLeft) {
    SetStock(3, 0, 150);
    SetUpProps();
    EXPECT_EQ(rotation->textPropCount->text, "3");
    EXPECT_FALSE(rotation->goPayTip->activeSelf());
    EXPECT_EQ(refresh->textPropCount->text, "0");
    EXPECT_TRUE(refresh->goPayTip->activeSelf());
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(PropTest, PlacingATurnedPieceChargesAPropFirstThenCoins) {
    // A charge is one prop, or 100 coins when no prop is left, so 150 coins become 50. What counts
    // is the shape at placement, not the number of taps: three quarter turns cost one prop, while
    // four bring the piece back to its first shape and cost nothing.
    struct Case {
        const char* name;
        int props, coins, turns;
        int propsAfter, coinsAfter;
        bool freeTurns = false;
    } cases[] = {
        {"prop used before coins", 2, 150, 1, 1, 150},
        {"coins when no prop is left", 0, 150, 1, 0, 50},
        {"turned several times costs once", 2, 150, 3, 1, 150},
        {"four turns are the catalogue shape again", 0, 150, 4, 0, 150},
        {"placed unturned", 0, 150, 0, 0, 150},
        {"a mode with free turns charges nothing", 2, 150, 1, 2, 150, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that a FreeTurns factory can't carry over into a later one. It
        // has to be settled before Start, which creates the round.
        makeGame = nullptr;
        if (c.freeTurns) makeGame = [](const RoundConnections& l) { return std::make_unique<FreeTurns>(l); };
        Start(true);
        ClearBoard();
        SetStock(c.props, 5, c.coins);
        SetUpProps();
        Deal({16, 1, 1});  // 111 / 001: every quarter turn changes it
        TapSwitch();
        ASSERT_TRUE(game->enableRotation) << c.name;
        BlockContainer* piece = TrayPiece(16);
        TurnPiece(piece, c.turns);
        Drop(piece, 3, 3);
        EXPECT_EQ(Records().GetProp(kRotate), c.propsAfter) << c.name;
        EXPECT_EQ(Records().GetPlayerCoins(), c.coinsAfter) << c.name;
        // Nothing here refreshes the counter directly; the text is right only if the placement ran
        // afterMatchGameCB.
        EXPECT_EQ(rotation->textPropCount->text, std::to_string(c.propsAfter)) << c.name;
    }
}

TEST_F(PropTest, RotationSwitchesItselfOffWhenNothingCanPayForTheNextPiece) {
    // Enough for one turned piece but not two: 150 - 100 leaves 50, which is below the price.
    SetStock(0, 5, 150);
    SetUpProps();
    // A single piece, so that placing it empties the tray and brings the refill checked at the
    // end.
    Deal({16});
    TapSwitch();
    ASSERT_TRUE(game->enableRotation);
    TurnPiece(TrayPiece(16), 1);
    Drop(TrayPiece(16), 3, 3);
    EXPECT_EQ(Records().GetPlayerCoins(), 50);
    EXPECT_FALSE(game->enableRotation);
    EXPECT_FALSE(toggle->isOn());
    // The refill came after the switch-off: its pieces are not charged.
    ASSERT_EQ(Tray().size(), 3u);
    for (BlockContainer* p : Tray()) EXPECT_FALSE(p->afterMatchCallBack) << "piece " << p->id;
}

TEST_F(PropTest, SwitchingOffIsFreeAndAlwaysAllowed) {
    SetStock(1, 5, 150);
    SetUpProps();
    Deal({16, 1});
    TapSwitch();
    TurnPiece(TrayPiece(16), 1);
    ASSERT_TRUE(TrayPiece(16)->CheckShapeChanged());
    // Only the records change. The switch still stands on, which gives the case of switching off
    // with no means to pay.
    SetStock(0, 5, 0);  // nothing left to pay with, and no counter update yet
    TapSwitch();
    EXPECT_FALSE(game->enableRotation);
    EXPECT_FALSE(toggle->isOn());
    // Gives the piece time to turn back before its shape is checked.
    RunSeconds(0.2f);
    EXPECT_FALSE(TrayPiece(16)->CheckShapeChanged()) << "back to its catalogue orientation";
    EXPECT_EQ(Records().GetPlayerCoins(), 0);
    EXPECT_TRUE(screens.messages.empty());
    // Placing it now costs nothing either.
    Drop(TrayPiece(16), 3, 3);
    EXPECT_EQ(Records().GetPlayerCoins(), 0);
    EXPECT_EQ(Records().GetProp(kRotate), 0);
}

// 100 and 99 coins sit on either side of the price. A refusal must leave both the game's mode and
// the switch off and give exactly one message.
TEST_F(PropTest, SwitchingOnNeedsAPropOrTheCoins) {
    struct Case {
        const char* name;
        int props, coins;
        bool on;
        bool freeTurns = false;
    } cases[] = {
        {"a prop", 1, 0, true},
        {"exactly the price", 0, 100, true},
        {"too few coins", 0, 99, false},
        {"a mode with free turns, nothing to pay with", 0, 0, true, true},
    };
    for (const Case& c : cases) {
        makeGame = nullptr;
        if (c.freeTurns) makeGame = [](const RoundConnections& l) { return std::make_unique<FreeTurns>(l); };
        Start(true);
        SetStock(c.props, 5, c.coins);
        SetUpProps();
        // The screens object outlives a case, so an earlier refusal's message would otherwise be
        // counted again.
        screens.messages.clear();
        TapSwitch();
        EXPECT_EQ(game->enableRotation, c.on) << c.name;
        EXPECT_EQ(toggle->isOn(), c.on) << c.name;
        if (c.on) {
            EXPECT_TRUE(screens.messages.empty()) << c.name;
        } else {
            EXPECT_EQ(screens.messages, (std::vector<std::string>{
                                            engine::Localization::Translate(PropItem::kNoCoinsTerm)}))
                << c.name;
        }
    }
}

TEST_F(PropTest, SwitchIgnoresChangesWithoutExactlyOneFingerAndWhilePausedOrOver) {
    SetStock(5, 5, 150);
    SetUpProps();
    toggle->SetIsOn(true);  // no finger: a change made by code
    EXPECT_FALSE(game->enableRotation);

    game->SetPause(true);
    TapSwitch();
    EXPECT_FALSE(game->enableRotation);
    EXPECT_FALSE(toggle->isOn()) << "the switch shows the round's mode";
    // The pause is lifted first, so that the finished state alone has to block the next tap.
    game->SetPause(false);

    game->gameState = GameState::complete;
    TapSwitch();
    EXPECT_FALSE(game->enableRotation);
}

TEST_F(PropTest, RefreshPressedTwiceWithinItsAnimationChargesOnce) {
    SetStock(5, 1, 150);
    SetUpProps();
    Deal({1, 2, 3});
    const std::vector<BlockContainer*> before = Tray();
    TapRefresh();
    // Checked before any time runs: the prop is taken at the press, not when the new pieces
    // arrive.
    EXPECT_EQ(Records().GetProp(kRefresh), 0);
    EXPECT_EQ(refresh->textPropCount->text, "0");
    EXPECT_TRUE(refresh->goPayTip->activeSelf());
    RunSeconds(0.5f);
    const std::vector<BlockContainer*> replaced = Tray();
    // The vectors hold pointers, so this compares the piece objects themselves and not their
    // shapes.
    EXPECT_NE(replaced, before);
    TapRefresh();  // 0.5 s later: the first refresh still runs
    // The only prop is already spent, so a second accepted press would have shown up here as 50
    // coins.
    EXPECT_EQ(Records().GetPlayerCoins(), 150) << "refused, so not charged";
    RunSeconds(0.5f);
    EXPECT_EQ(Tray(), replaced) << "replaced once";
    TapRefresh();  // the first one is over: this one costs coins
    EXPECT_EQ(Records().GetPlayerCoins(), 50);
}

TEST_F(PropTest, RefreshWithoutPropOrCoinsOnlyTellsThePlayer) {
    // 99 coins are one short of the price, and the rotation props in stock must not pay for a
    // refresh.
    SetStock(5, 0, 99);
    SetUpProps();
    Deal({1, 2, 3});
    const std::vector<BlockContainer*> before = Tray();
    TapRefresh();
    // Longer than the refresh takes to swap the tray, so a wrongly started one would be seen.
    RunSeconds(0.8f);
    EXPECT_EQ(Tray(), before);
    EXPECT_EQ(Records().GetPlayerCoins(), 99);
    EXPECT_EQ(screens.messages.size(), 1u);
}

TEST_F(PropTest, RefreshIsIgnoredWhilePausedOverOrWithoutExactlyOneFinger) {
    SetStock(5, 3, 150);
    SetUpProps();
    Deal({1, 2, 3});
    const std::vector<BlockContainer*> before = Tray();
    // Three presses, each with a different reason to be ignored; the stock is checked once at the
    // end, so a single accepted press would make it 2.
    button->onClick.Invoke();  // no finger
    game->SetPause(true);
    TapRefresh();
    game->SetPause(false);
    game->gameState = GameState::complete;
    TapRefresh();
    RunSeconds(0.8f);
    EXPECT_EQ(Tray(), before);
    EXPECT_EQ(Records().GetProp(kRefresh), 3);
}

TEST_F(PropTest, RefreshThatLeavesNothingFittingEndsTheGame) {
    SetStock(5, 3, 150);
    SetUpProps();
    FillAllBut({{0, 0}});
    Deal({1});
    // Set by hand, so that the complete state checked below has to come from what follows.
    game->gameState = GameState::playing;
    Fill(0, 0);  // the last hole goes: no new piece can fit
    TapRefresh();
    RunSeconds(0.5f);
    EXPECT_EQ(game->gameState, GameState::complete);
    EXPECT_EQ(endingsStarted, 1);
}

}  // namespace

// The refresh prop is paid at the press and its tray arrives 0.4 s later: whatever happens in
// between, the saved game and the stock agree (paid and new tray, together).
TEST_F(PropTest, ARefreshIsSavedWithItsTrayWhenTheGameIsLeftOrSentAway) {
    struct Case {
        const char* name;
        bool resumed;   // continued from the store, no move made since
        // The new tray arrives 0.4 s after the press, so 0.6 falls after the swap and 0.1 or 0.2
        // before it.
        float wait;     // after the press
        bool background;  // sent to the background (then killed) instead of left
    } cases[] = {
        {"resumed game left after the refresh", true, 0.6f, false},
        {"resumed game sent away during the refresh", true, 0.1f, true},
        {"game in play left during the refresh", false, 0.1f, false},
        {"game in play sent away during the refresh", false, 0.2f, true},
    };
    for (const Case& c : cases) {
        Start(true);
        ClearBoard();
        Deal({1, 2, 3});
        Drop(TrayPiece(1), 0, 0);
        ASSERT_EQ(game->gameState, GameState::playing) << c.name;
        game->SaveGame();
        if (c.resumed) {
            // Reloading without a move leaves the state at start instead of playing, and saving
            // must work from there too.
            Restart();
            Start(false);
            ASSERT_EQ(game->gameState, GameState::start) << c.name;
        }
        SetStock(0, 1, 0);
        SetUpProps();
        // Ids, not pointers, because the pieces are created anew when the game is loaded.
        const std::vector<int32_t> oldTray = SlotIds();
        TapRefresh();
        ASSERT_EQ(Records().GetProp(kRefresh), 0) << c.name << ": paid at the press";
        RunSeconds(c.wait);
        // What the game screen does as the player leaves, or as the app goes away.
        if (c.background) game->SaveOnBackground();
        else game->SaveOnLeave();
        RunSeconds(0.6f);  // a refresh still under way has ended by now
        const std::vector<int32_t> newTray = SlotIds();
        ASSERT_NE(newTray, oldTray) << c.name << ": the refresh dealt other pieces";

        Restart();  // the app is killed and started again
        EXPECT_EQ(Records().GetProp(kRefresh), 0) << c.name;
        // Continues from the store, so the tray seen now is the one that was saved. An old tray
        // here would mean the prop was paid for nothing.
        Start(false);
        EXPECT_EQ(SlotIds(), newTray) << c.name;
    }
}
