// Which dialog floats on which: float sons and parents, the current top view, the back key,
// and the sign-out mends (sons pass to the float parent, the top is given back only by the
// top, a destroyed view counts as absent, a replaced message tip closes without animation).
#include "platform/engine/Log.h"
#include "tests/ui/UIFixture.h"
#include "ui/CurrentTopDialog.h"
#include "ui/ZeltoFloatDialog.h"

using namespace uitest;
using engine::GameObject;
using engine::Ref;

namespace {

class FloatStackTest : public UIFixture {
protected:
    ZeltoView* Top() { return CurrentTopDialog::Instance()->GetCurrentTopDialog(); }
    static std::vector<ZeltoView*> Sons(ZeltoView* v) { return v->FloatSons(); }
    TestScreen* home = nullptr;
    GameObject* floatCanvas = nullptr;
    void SetUp() override {
        UIFixture::SetUp();
        home = Make<TestScreen>("Home");
        floatCanvas = GameObject::Create("FloatCanvas");
        home->Show(false);
    }
    TestFloat* Open(const std::string& name, bool animated = false) {
        TestFloat* d = Make<TestFloat>(name, floatCanvas, animated);
        d->Show(animated);
        return d;
    }
};

TEST_F(FloatStackTest, FloatingDialogsStackOnTheCurrentTop) {
    EXPECT_EQ(Top(), home);
    TestFloat* a = Open("A");
    TestFloat* b = Open("B");
    EXPECT_EQ(a->FloatParent(), home);
    EXPECT_EQ(b->FloatParent(), a);
    EXPECT_EQ(Sons(home), std::vector<ZeltoView*>{a});
    EXPECT_EQ(Sons(a), std::vector<ZeltoView*>{b});
    EXPECT_EQ(Top(), b);
    // Drawn over its siblings.
    EXPECT_EQ(b->gameObject()->GetSiblingIndex(), 1);

    b->Close(false);
    EXPECT_EQ(Top(), a);
    EXPECT_TRUE(Sons(a).empty());
    TestFloat* c = Open("C");
    EXPECT_EQ(c->FloatParent(), a);
    EXPECT_EQ(Sons(a), std::vector<ZeltoView*>{c});
}

TEST_F(FloatStackTest, OneBackKeyClosesBothFloatingDialogsAndLeavesTheScreenOpen) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "not animated");
        Ref<TestFloat> a = Open("A", animated);
        Ref<TestFloat> b = Open("B", animated);
        Frames(15);
        int homeCloses = 0;
        home->beforeCloseCallback = [&] { ++homeCloses; };
        PressBack();
        Frames(15);
        EXPECT_FALSE(a);
        EXPECT_FALSE(b);
        EXPECT_TRUE(home->IsShow());
        EXPECT_EQ(homeCloses, 0);
        EXPECT_EQ(Top(), home);
        EXPECT_TRUE(Sons(home).empty());
        home->beforeCloseCallback = nullptr;
    }
    // With nothing on it, the back key reaches the screen.
    PressBack();
    EXPECT_FALSE(home->IsShow());
}

TEST_F(FloatStackTest, ADialogThatSignsOutFirstHandsItsSonsToItsParent) {
    // A closes (animated, so it finishes first) while B, opened over it, is still up.
    TestFloat* a = Open("A", true);
    Frames(15);
    TestFloat* b = Open("B", true);
    Frames(15);
    a->Close(false);
    EXPECT_EQ(Top(), b);  // A was not the top: it leaves the top alone
    EXPECT_EQ(b->FloatParent(), home);
    EXPECT_EQ(Sons(home), std::vector<ZeltoView*>{b});
    Frames(1);
    b->Close(true);
    Frames(15);
    EXPECT_EQ(Top(), home);
    EXPECT_TRUE(Sons(home).empty());
    // The next dialog floats on the screen, not on anything destroyed.
    TestFloat* c = Open("C");
    EXPECT_EQ(c->FloatParent(), home);
}

TEST_F(FloatStackTest, TwoMessageTipsInARowLeaveTheScreenAsTop) {
    // As the message tip opener does it: the old tip is closed without animation first.
    TestFloat* first = Open("UITipMessage", true);
    Frames(5);
    first->Close(false);
    TestFloat* second = Open("UITipMessage", true);
    EXPECT_EQ(second->FloatParent(), home);
    Frames(15);
    second->Close(true);
    Frames(15);
    EXPECT_EQ(Top(), home);
    EXPECT_TRUE(Sons(home).empty());
}

TEST_F(FloatStackTest, AReplacedTipStillClosingAnimatedLeavesNoDestroyedTop) {
    // Even when the old tip plays its closing while the new one opens over it.
    TestFloat* first = Open("UITipMessage", true);
    Frames(15);
    first->Close(true);
    TestFloat* second = Open("UITipMessage", true);
    EXPECT_EQ(second->FloatParent(), first);
    Ref<TestFloat> firstRef = first;
    Frames(15);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(Top(), second);
    EXPECT_EQ(second->FloatParent(), home);
    second->Close(true);
    Frames(15);
    EXPECT_EQ(Top(), home);
    EXPECT_NE(Top(), nullptr);
}

TEST_F(FloatStackTest, ADestroyedViewCountsAsAbsentAtOnce) {
    TestFloat* a = Open("A");
    TestFloat* b = Open("B");
    GameObject::Destroy(b->gameObject());  // gone at the end of the frame
    EXPECT_EQ(Top(), nullptr);
    EXPECT_TRUE(Sons(a).empty());
    EXPECT_FALSE(a->HasFloatSon());
    TestFloat* c = Open("C");
    EXPECT_EQ(c->FloatParent(), nullptr);
    EXPECT_EQ(Top(), c);
    // Its parent being destroyed, C gives the top to nobody rather than to a dead view.
    c->Close(false);
    EXPECT_EQ(Top(), nullptr);
}

TEST_F(FloatStackTest, TheBackKeyLeavesAScreenWithAFloatingDialogAlone) {
    ZeltoFloatDialog* tip = Make<ZeltoFloatDialog>("ZTip", floatCanvas);
    tip->Show(true);
    EXPECT_TRUE(home->HasFloatSon());
    home->BackKey();
    EXPECT_TRUE(home->IsShow());
    Ref<ZeltoFloatDialog> alive = tip;
    PressBack();  // the floating one has no sons: it closes, the screen stays
    Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(home->IsShow());
    EXPECT_EQ(Top(), home);
}

TEST_F(FloatStackTest, TheSupportLibraryFloatDialogLogsItsParentAndClosesOnce) {
    engine::LogCapture log;
    ZeltoFloatDialog* tip = Make<ZeltoFloatDialog>("ZTip", floatCanvas);
    int before = 0, after = 0, closes = 0;
    tip->beforeShowCallback = [&] { ++before; };
    tip->afterShowCallback = [&] { ++after; };
    tip->afterCloseCallback = [&] {
        ++closes;
        tip->Close(true);
    };
    tip->Show(true);
    EXPECT_TRUE(log.Contains("CurrentTopDialog.Instance.mCurrentTopDialog = Home"));
    EXPECT_EQ(tip->floatParentDialog.Get(), home);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(tip->beforeShowCallback);  // run once, then cleared
    tip->Close(true);
    tip->Close(true);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Top(), home);
}

TEST_F(FloatStackTest, ShowCallbacksComeAtOnceAndTheHooksOneFrameLater) {
    TestScreen* v = Make<TestScreen>("Plain");
    // The base view's own show: callbacks at once, hooks a frame later.
    ZeltoView* base = v;
    int before = 0;
    base->beforeShowCallback = [&] { ++before; };
    base->ZeltoView::Show(true);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(v->beforeShow, 0);
    Frames(1);
    EXPECT_EQ(v->beforeShow, 1);
    EXPECT_EQ(v->afterShow, 1);
    EXPECT_EQ(Top(), v);
}

TEST_F(FloatStackTest, ASonViewHandsBackToItsParentAndAJumpHidesAtOnce) {
    TestScreen* trophies = Make<TestScreen>("Trophies");
    trophies->gameObject()->SetActive(false);
    home->SetSonDialog(trophies);
    trophies->Show(false);
    EXPECT_EQ(trophies->parentDialog.Get(), home);
    home->Close(false);
    trophies->Close(false);
    EXPECT_TRUE(home->IsShow());  // the parent is shown again when the son closes

    TestScreen* daily = Make<TestScreen>("Daily");
    daily->gameObject()->SetActive(false);
    int jumped = 0;
    home->afterJumpToCallback = [&] { ++jumped; };
    home->JumpTo(daily);
    EXPECT_FALSE(home->IsShow());
    EXPECT_TRUE(daily->IsShow());
    EXPECT_EQ(jumped, 1);
    EXPECT_FALSE(home->JumpToCallback);
    EXPECT_EQ(Top(), daily);
}

TEST_F(FloatStackTest, ScreensFitTheSafeAreaOnceAndFloatingDialogsNever) {
    engine::Screen::Set(1000, 2000, 160, engine::Rect{0, 100, 1000, 1800});
    TestScreen* v = Make<TestScreen>("Safe");
    v->Show(false);
    EXPECT_FLOAT_EQ(v->transform().anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(v->transform().anchorMax.y, 0.95f);
    EXPECT_FLOAT_EQ(v->transform().anchorMax.x, 1.0f);
    v->transform().anchorMin = {0, 0};
    v->Show(false);
    EXPECT_FLOAT_EQ(v->transform().anchorMin.y, 0.0f);  // once per view
    TestFloat* f = Open("F");
    EXPECT_FLOAT_EQ(f->transform().anchorMin.y, 0.5f);
    engine::Screen::Set(1080, 1920, 160);
}

}  // namespace
