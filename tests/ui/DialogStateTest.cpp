// The show and close sequence of the game's views: the state machine with and without the
// opening and closing animations, the callbacks around it, and the closing mends (a view is
// hidden and idle before a floating dialog is destroyed; a second close is ignored).
#include "platform/engine/Log.h"
#include "tests/ui/UIFixture.h"
#include "ui/CurrentTopDialog.h"

using namespace uitest;
using engine::GameObject;

namespace {

// Shows and closes test views and checks their state, callbacks and the current top dialog after
// each step. On a shown view with an animator, Show(true) and Close(true) pass through a playing
// state and need frames to reach IDLE, while the false forms finish inside the call. A closed
// screen is only hidden, but a float dialog is also destroyed at the end of the frame. Tests that
// show a float dialog show a screen first, which becomes the top dialog again once the float one
// has closed.
class DialogStateTest : public UIFixture {};

TEST_F(DialogStateTest, AFloatDialogWithoutAnimationOpensAndClosesWithinOneCall) {
    TestScreen* screen = Make<TestScreen>("Screen");
    screen->Show(false);
    // Both passes must end alike: an animator that is not asked to play adds no waiting.
    for (bool withAnimator : {false, true}) {
        SCOPED_TRACE(withAnimator ? "animator, not played" : "no animator");
        TestFloat* tip = Make<TestFloat>("Tip", nullptr, withAnimator);
        tip->Show(false);
        EXPECT_EQ(tip->state, ReadyState::IDLE);
        EXPECT_EQ(tip->beforeShow, 1);
        EXPECT_EQ(tip->afterShow, 1);
        EXPECT_EQ(CurrentTopDialog::Instance()->GetCurrentTopDialog(), tip);

        tip->Close(false);
        // Hidden, idle, signed out and on its way out before the call returns.
        EXPECT_FALSE(tip->gameObject()->activeSelf());
        EXPECT_EQ(tip->state, ReadyState::IDLE);
        EXPECT_TRUE(tip->gameObject()->IsDestroying());
        EXPECT_EQ(tip->afterClose, 1);
        EXPECT_EQ(CurrentTopDialog::Instance()->GetCurrentTopDialog(), screen);
        EXPECT_TRUE(screen->FloatSons().empty());
        // Taken while the object still exists. The Ref turns empty once the object is destroyed,
        // whereas the raw tip pointer must not be used after the next frame.
        engine::Ref<GameObject> gone = tip->gameObject();
        Frames(1);
        EXPECT_FALSE(gone);
    }
}

TEST_F(DialogStateTest, TheAnimatorPlaysOpenThenClose) {
    TestScreen* screen = Make<TestScreen>("Screen");
    screen->Show(false);
    TestFloat* tip = Make<TestFloat>("Tip", nullptr, true);
    tip->Show(true);
    // The first frame shows the opening pose; the animation runs until its end.
    EXPECT_EQ(tip->state, ReadyState::OPEN_ANIM_PLAYING);
    // No frame has run since Show, so the opening pose has to be set inside the call itself.
    EXPECT_FLOAT_EQ(tip->transform().localScale.x, 0.5f);
    EXPECT_EQ(tip->beforeShow, 1);
    EXPECT_EQ(tip->afterShow, 0);
    Frames(6);
    EXPECT_EQ(tip->state, ReadyState::OPEN_ANIM_PLAYING);
    // Still playing after 6 frames and finished after 14, so the opening ends somewhere between;
    // the closing is checked with the same margins.
    Frames(8);
    EXPECT_EQ(tip->state, ReadyState::IDLE);
    EXPECT_EQ(tip->afterShow, 1);
    EXPECT_FLOAT_EQ(tip->transform().localScale.x, 1.0f);

    engine::Ref<TestFloat> alive = tip;
    tip->Close(true);
    EXPECT_EQ(tip->state, ReadyState::CLOSE_ANIM_PLAYING);
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    // The dialog stays on top while it closes, and the screen takes over only when the animation
    // is done.
    EXPECT_EQ(CurrentTopDialog::Instance()->GetCurrentTopDialog(), tip);
    Frames(6);
    EXPECT_LT(tip->transform().localScale.x, 1.0f);
    Frames(8);
    EXPECT_FALSE(alive);
    EXPECT_EQ(CurrentTopDialog::Instance()->GetCurrentTopDialog(), screen);
}

TEST_F(DialogStateTest, ShownWithoutItsAnimationTheViewRestsOnTheOpenedPose) {
    TestScreen* screen = Make<TestScreen>("Screen", nullptr, true);
    screen->Show(false);
    EXPECT_EQ(screen->state, ReadyState::IDLE);
    // Scale 1 is the end of the opening animation. A value of 0.5 would mean that the view was
    // left on its first pose.
    EXPECT_FLOAT_EQ(screen->transform().localScale.x, 1.0f);
}

TEST_F(DialogStateTest, ASecondCloseWhileOneRunsIsIgnored) {
    TestScreen* screen = Make<TestScreen>("Screen");
    screen->Show(false);
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "not animated");
        TestFloat* result = Make<TestFloat>("Result", nullptr, true);
        // Shown without animation so that the view is idle, and the closes below do not interrupt
        // an opening.
        result->Show(false);
        int starts = 0, ends = 0;
        result->beforeCloseCallback = [&] { ++starts; };
        // Calls Close from within the close that is still running. If that were accepted, ends
        // would pass 1 or the calls would nest without end.
        result->afterCloseCallback = [&] {
            ++ends;
            result->Close(animated);  // closing again from inside its own close
        };
        // A double tap on the button: two closes in the same frame, then one more a frame later.
        engine::Ref<TestFloat> alive = result;
        result->Close(animated);
        // The pointer is still valid in the pass without animation: the first close has finished,
        // but the object is destroyed only at the end of the frame.
        result->Close(animated);
        Frames(1);
        // Without animation the dialog is gone by now and the Ref is empty, so this third close is
        // made only in the animated pass.
        if (TestFloat* r = alive.Get()) r->Close(animated);
        Frames(20);
        EXPECT_FALSE(alive);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(DialogStateTest, AFloatDialogWaitingForTheEndOfTheFrameNoLongerTakesTheBackKey) {
    TestScreen* screen = Make<TestScreen>("Screen");
    screen->Show(false);
    TestFloat* tip = Make<TestFloat>("Tip");
    tip->Show(false);
    tip->Close(false);
    ASSERT_TRUE(tip->gameObject()->IsDestroying());
    // Still in the scene until the end of the frame, but neither shown nor closable.
    EXPECT_FALSE(tip->IsShow());
    tip->Close(true);
    // Showing or closing a view already marked for destruction does nothing, so both counters keep
    // the 1 from the first show and close.
    tip->Show(true);
    EXPECT_EQ(tip->afterClose, 1);
    EXPECT_EQ(tip->beforeShow, 1);
}

TEST_F(DialogStateTest, AFullScreenViewIsOnlyHiddenAndItsAfterCloseCallbackRunsOnce) {
    TestScreen* screen = Make<TestScreen>("Screen", nullptr, true);
    screen->Show(true);
    // Long enough for the whole opening, which is over within 14 frames.
    Frames(15);
    int calls = 0;
    screen->afterCloseCallback = [&] { ++calls; };
    screen->Close(true);
    Frames(15);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_FALSE(screen->gameObject()->IsDestroying());
    EXPECT_EQ(calls, 1);
    // A close uses up its afterCloseCallback, so this one leaves calls at 1. Once the callback is
    // set again, the next close runs it and gives 2, although the view is already hidden.
    screen->Close(false);
    EXPECT_EQ(calls, 1);
    screen->afterCloseCallback = [&] { ++calls; };
    screen->Close(false);
    EXPECT_EQ(calls, 2);
    // beforeShow/afterShow callbacks stay set and run at every showing.
    int shows = 0;
    screen->afterShowCallback = [&] { ++shows; };
    screen->Show(false);
    // There is no close in between: showing a view that is already shown runs the callback again.
    screen->Show(false);
    EXPECT_EQ(shows, 2);
}

TEST_F(DialogStateTest, AnAfterCloseCallbackThatShowsTheViewAgainLeavesItShown) {
    TestScreen* screen = Make<TestScreen>("Screen");
    screen->Show(false);
    // The callback runs inside Close, so the hiding must come before it; otherwise Close would
    // hide the view that was just shown.
    screen->afterCloseCallback = [&] { screen->Show(false); };
    screen->Close(false);
    EXPECT_TRUE(screen->IsShow());
    EXPECT_EQ(screen->state, ReadyState::IDLE);
    // Gives anything left over from the close the chance to hide the view late.
    Frames(2);
    EXPECT_TRUE(screen->IsShow());
}

TEST_F(DialogStateTest, ClosingAHiddenViewPlaysNoAnimationAndDoesNotHang) {
    TestScreen* screen = Make<TestScreen>("Screen", nullptr, true);
    screen->gameObject()->SetActive(false);
    int calls = 0;
    screen->afterCloseCallback = [&] { ++calls; };
    screen->Close(true);
    // Checked without running a frame: the close must finish inside the call and not wait for the
    // end of an animation on an inactive object.
    EXPECT_EQ(screen->state, ReadyState::IDLE);
    EXPECT_EQ(calls, 1);
}

TEST_F(DialogStateTest, CloseDuringTheOpeningSwitchesToTheClosing) {
    TestScreen* screen = Make<TestScreen>("Screen");
    screen->Show(false);
    TestFloat* tip = Make<TestFloat>("Tip", nullptr, true);
    tip->Show(true);
    // Three frames are well inside the opening, which is still playing after six.
    Frames(3);
    tip->Close(true);
    EXPECT_EQ(tip->state, ReadyState::CLOSE_ANIM_PLAYING);
    // The interrupted opening never reached its end, so afterShow must not run.
    EXPECT_EQ(tip->afterShow, 0);
    engine::Ref<TestFloat> alive = tip;
    Frames(15);
    EXPECT_FALSE(alive);
    EXPECT_EQ(CurrentTopDialog::Instance()->GetCurrentTopDialog(), screen);
}

TEST_F(DialogStateTest, CreateFillsTheParentAndFindsTheClassComponent) {
    GameObject* canvas = GameObject::Create("FloatCanvas");
    TestFloat* none = UIDialog::Create<TestFloat>(canvas, "NoSuchDialogTemplate");
    EXPECT_EQ(none, nullptr);
    engine::LogCapture log;
    // A template without the asked class: an error, nothing left behind.
    auto* wrong = UIDialog::Create<TestFloat>(canvas, "ZeltoCommonMsgDialog");
    EXPECT_EQ(wrong, nullptr);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "has no CountingView component"));
    // The rejected copy leaves its parent only at the end of the frame, so the children are
    // counted after one has passed.
    Frames(1);
    EXPECT_EQ(canvas->childCount(), 0u);
    // The same template opens with the class it does hold, so the failure above came from the
    // class asked for.
    auto* msg = UIDialog::Create<ZeltoView>(canvas, "ZeltoCommonMsgDialog");
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->gameObject()->parent(), canvas);
    EXPECT_EQ(msg->transform().sizeDelta, engine::Vec2(0, 0));
    EXPECT_EQ(msg->transform().localScale, engine::Vec3(1, 1, 1));
    EXPECT_EQ(msg->transform().localPosition(), engine::Vec3(0, 0, 0));
}

}  // namespace
