// Every screen and dialog of the menus drawn headless through the software backend, as a
// screenshot is made: written under the build folder ("screens-shots/NAME.png") for a look,
// and checked at a few pixels (the card drawn in its cream, the screens in their blue).
#include <filesystem>

#include "platform/engine/ui/UIRenderer.h"
#include "rules/GameScore.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/sdl/SdlFonts.h"
#include "tests/screens/ScreensFixture.h"

using namespace screenstest;

namespace {

// Each test brings up a screen, lets Frames run so it can settle, then calls Shot, and only after
// that reads pixels with At. The order matters, because At looks at what the last Draw left in
// target and not at the live scene.
class ScreenShots : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        target = std::make_unique<engine::OffscreenTarget>(540, 960);
        ASSERT_TRUE(target->ok());
        // Labels are laid out and measured with the font they are drawn with, as in the game.
        if (target->fonts().ok()) engine::FontMetrics::SetCurrent(&target->fonts());
        // Coins and two different scores are stored before a test shows anything, so a screen that
        // reads them has values to draw.
        PlayerManager& pm = PlayerManager::Instance();
        pm.AddPlayerCoins(1250);
        pm.SaveScore(3480);
        pm.SaveScore(2210);
    }
    void TearDown() override {
        // The current metrics may point at fonts inside target, which is destroyed with the
        // fixture after TearDown, so the pointer is dropped here. The null check covers a SetUp
        // that stopped before target existed, and the comparison leaves metrics set by others
        // alone.
        if (target && engine::FontMetrics::Current() == &target->fonts()) engine::FontMetrics::SetCurrent(nullptr);
        ScreensFixture::TearDown();
    }
    // Builds a fresh draw list from the scene as it is now, so a change made after a shot shows up
    // only in the next one. A failed save fails the test but lets it go on.
    void Shot(const std::string& name) {
        engine::DrawList list;
        engine::UIRenderer::Build(app.scene(), list);
        target->Draw(list);
        const std::filesystem::path dir = std::filesystem::path(NF_BINARY_DIR) / "screens-shots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(target->SavePng((dir / (name + ".png")).string()));
    }
    // Pixel at (x, y) from the top-left.
    engine::Color At(int x, int y) const { return target->PixelAt(x, y); }
    static bool Cream(engine::Color c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.75f; }
    // Blue must beat red as well as pass 0.2, so black, white and the cream of the cards all fail;
    // green is not looked at.
    static bool Bluish(engine::Color c) { return c.b > c.r && c.b > 0.2f; }
    // A floating dialog over the game screen, after its opening.
    void OverGame() {
        // The score object is replaced after the round has started; 2650 lies below the 3480 saved
        // in SetUp.
        StartClassicRound();
        game.logic->gameScore = std::make_unique<GameScore>(2650);
    }
    std::unique_ptr<engine::OffscreenTarget> target;
};

TEST_F(ScreenShots, HomeScreen) {
    ShowHome();
    Frames(30);
    Shot("home");
    EXPECT_TRUE(Bluish(At(20, 480)));
}

TEST_F(ScreenShots, Options) {
    ShowHome();
    control.ShowUITipOption();
    Frames(30);
    Shot("options");
    EXPECT_TRUE(Cream(At(62, 480)));
}

TEST_F(ScreenShots, Pause) {
    OverGame();
    control.ShowUITipPause();
    Frames(30);
    Shot("pause");
    EXPECT_TRUE(Cream(At(150, 480)));
}

TEST_F(ScreenShots, Language) {
    ShowHome();
    control.ShowUITipLanguage();
    Frames(30);
    Shot("language");
    EXPECT_TRUE(Cream(At(62, 480)));
}

TEST_F(ScreenShots, Shop) {
    OverGame();
    control.ShowUITipShop();
    Frames(30);
    Shot("shop");
    EXPECT_TRUE(Cream(At(60, 480)));
}

TEST_F(ScreenShots, Statistics) {
    ShowHome();
    control.ShowUITipScoreRecord();
    Frames(30);
    Shot("statistics");
    EXPECT_TRUE(Cream(At(70, 480)));
}

TEST_F(ScreenShots, GameOverAndNewBest) {
    OverGame();
    control.ShowUIWin(-1, false);
    Frames(30);
    Shot("result");
    EXPECT_TRUE(Cream(At(70, 480)));
    // The first result is hidden before the second is shown, so the second shot does not have the
    // old panel in it.
    TransformHelper::FindChild(floatCanvas, "UIAccounts")->SetActive(false);
    control.ShowUIWin(4, true);
    Frames(20);
    Shot("result-newbest");
    EXPECT_TRUE(Cream(At(70, 600)));
}

TEST_F(ScreenShots, DailyResults) {
    OverGame();
    UITipWin* won = control.ShowUITipWin(1, 1200, 1000, true, DataReward(10000, 5));
    Frames(30);
    Shot("daily-clear");
    EXPECT_TRUE(Cream(At(70, 480)));
    // The returned dialog is kept for this: it has to be switched off before the failed result is
    // opened over the same game screen.
    won->gameObject()->SetActive(false);
    control.ShowUITipWin(2, 3, 10, false, std::nullopt);
    Frames(30);
    Shot("daily-failed");
}

TEST_F(ScreenShots, MessageAndRate) {
    OverGame();
    control.ShowUITipMessage(engine::Localization::Translate("PUBLIC_TEXT_NULLCOINTIP"));
    Frames(20);
    Shot("message");
    Frames(60);
    UITipRate* rate = control.ShowUITipRate(nullptr);
    Frames(30);
    Shot("rate");
    EXPECT_TRUE(Cream(At(70, 480)));
    // Changes the dialog that is already open, so a few frames are enough before the second
    // picture.
    rate->SetStar(4);
    Frames(5);
    Shot("rate-4stars");
}

TEST_F(ScreenShots, TrophyDisplay) {
    // The trophies are added before the display is created and shown, so it can find them when it
    // fills itself.
    PlayerManager::Instance().AddTrophy(2026, 1);
    PlayerManager::Instance().AddTrophy(2026, 2);
    UITrophyDisplay* t = UIDialog::Create<UITrophyDisplay>(canvas, "UITrophyDisplay");
    ASSERT_TRUE(t);
    t->Show(true);
    Frames(30);
    Shot("trophies");
    EXPECT_TRUE(Bluish(At(10, 480)));
}

// The German labels (the longest) drawn.
TEST_F(ScreenShots, HomeAndPauseInGerman) {
    // The language is set before any screen is built, so the labels are German from their first
    // layout.
    engine::Localization::SetLanguage("Deutsch");
    ShowHome();
    Frames(30);
    Shot("home-de");
    control.home->Close(false);
    OverGame();
    control.ShowUITipPause();
    Frames(30);
    Shot("pause-de");
}

}  // namespace
