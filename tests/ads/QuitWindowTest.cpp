// The quit window the back key toggles: it opens only over a bare screen, a second call
// closes it, and its buttons either send the app to the background or just close.
#include <gtest/gtest.h>

#include "ads/AdLogicManager.h"
#include "ads/ZeltoQuitWindow.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/DesktopDeviceServices.h"
#include "shell/ShellComponents.h"
#include "tests/ads/AdsFixture.h"
#include "ui/ZeltoCommonMsgDialog.h"

namespace {

struct CountingDevice : platform::DesktopDeviceServices {
    int* backs = nullptr;
    void MoveTaskToBack() override { ++*backs; }
};

class QuitWindowTest : public AdsFixture {
protected:
    int backs = 0;
    engine::GameObject* canvas = nullptr;
    AdLogicManager* logic = nullptr;

    void SetUp() override {
        AdsFixture::SetUp();
        RegisterShellComponents();
        ASSERT_TRUE(engine::Localization::Load());
        engine::Localization::SetLanguage("English");
        auto device = std::make_unique<CountingDevice>();
        device->backs = &backs;
        platform::SetDevice(std::move(device));
        canvas = engine::GameObject::Create("Canvas");
        engine::GameObject::Create("Screen", canvas);
        logic = AdLogicManager::Instance();
        logic->canvasGo = canvas;
    }
    void TearDown() override {
        platform::SetDevice(nullptr);
        AdsFixture::TearDown();
    }
    ZeltoQuitWindow* Window() const { return logic->IsQuitDialogActive() ? logic->uiQuit.Get() : nullptr; }
};

TEST_F(QuitWindowTest, TheWindowOpensOverABareScreenShowsItsTextsAndASecondCallClosesIt) {
    logic->ShowQuit();
    Frames(1);
    ZeltoQuitWindow* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gameObject()->parent(), canvas);
    for (const char* path : {"Panel/Header/Title", "Panel/Content", "Panel/Buttons/Exit/Text", "Panel/Buttons/Cancel/Text"}) {
        SCOPED_TRACE(path);
        engine::GameObject* go = w->gameObject()->Find(path);
        ASSERT_NE(go, nullptr);
        const std::string text = go->GetComponent<engine::Text>()->text;
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.rfind("ADS_TEXT_", 0), std::string::npos) << text;  // a translation, not the key
    }
    logic->ShowQuit();
    Frames(1);
    EXPECT_FALSE(logic->IsQuitDialogActive());
    EXPECT_EQ(canvas->Find("ZeltoQuitWindow"), nullptr);
    // And it can be opened again after that.
    logic->ShowQuit();
    Frames(1);
    EXPECT_TRUE(logic->IsQuitDialogActive());
    EXPECT_EQ(backs, 0);
}

TEST_F(QuitWindowTest, AnotherFloatingDialogOnTheCanvasKeepsTheWindowShut) {
    ZeltoCommonMsgDialog* other = ZeltoCommonMsgDialog::Show("t", "c", [] {}, canvas);
    ASSERT_NE(other, nullptr);
    Frames(1);
    EXPECT_FALSE(logic->CanShowQuit());
    logic->ShowQuit();
    Frames(1);
    EXPECT_FALSE(logic->IsQuitDialogActive());
    other->Close(false);
    Frames(1);
    EXPECT_TRUE(logic->CanShowQuit());
    logic->ShowQuit();
    Frames(1);
    EXPECT_TRUE(logic->IsQuitDialogActive());
}

TEST_F(QuitWindowTest, ExitSendsTheAppToTheBackgroundAndCancelOnlyCloses) {
    struct Case {
        const char* button;
        int backs;
    };
    for (const Case& c : {Case{"Exit", 1}, Case{"Cancel", 0}}) {
        SCOPED_TRACE(c.button);
        backs = 0;
        logic->ShowQuit();
        Frames(1);
        ZeltoQuitWindow* w = Window();
        ASSERT_NE(w, nullptr);
        engine::GameObject* btn = w->gameObject()->Find(std::string("Panel/Buttons/") + c.button);
        ASSERT_NE(btn, nullptr);
        btn->GetComponent<engine::Button>()->onClick.Invoke();
        Frames(1);
        EXPECT_FALSE(logic->IsQuitDialogActive());
        EXPECT_EQ(backs, c.backs);
    }
}

}  // namespace
