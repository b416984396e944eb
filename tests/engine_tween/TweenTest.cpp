/*
 * Steps an App at a fixed 1/60 s and compares tweened values with hand-computed ones at exact
 * frames. The easing tests call the curve functions directly, while the rest create a tween
 * through a static Tween factory, tick the fixture's app and read the target back. Between them
 * they cover timing, loops, callbacks, killing, and what becomes of a tween when its target or
 * owner goes away. Ref<Tween> handles are used to watch a tween past its end, because they turn
 * empty once it is freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"

using namespace engine;

namespace {

// With this step a duration in seconds times 60 is the number of frames it takes, which is how the
// tick counts below are chosen.
constexpr float kDt = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    App app;
    GameObject* obj = GameObject::Create("Obj");
    // Raised after app.Tick returns, so a callback running inside a tick still sees the previous
    // number and has to add 1.
    int frame = 0;  // frames ticked so far

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            app.Tick(kDt);
            ++frame;
        }
    }
    // Ticks until `done` holds; the frame it first held on (or -1 after `limit` frames).
    int TickUntil(const std::function<bool()>& done, int limit = 2000) {
        // The condition is tested after each tick, so at least one frame passes even if it already
        // holds. The result counts from the start of the test, not from this call.
        for (int i = 0; i < limit; ++i) {
            Tick();
            if (done()) return frame;
        }
        return -1;
    }
};

// --- Easing curves --------------------------------------------------------------------

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the enum by number up to OutElastic, so a curve declared after that one would not be
    // covered here.
    for (int i = 0; i <= static_cast<int>(Ease::OutElastic); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        // Exact equality is intended: a tween can only land precisely on its end value if the
        // curve gives precisely 1 there. Progress outside 0 to 1 is clamped, so -0.5 gives 0 and
        // 1.5 gives 1.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        EXPECT_EQ(ParseEase(EaseName(e)), e);  // names round-trip
    }
}

TEST(EaseTest, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1.0f - std::cos(3.14159265f / 4)) / 2},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5);
    }
    // OutBack overshoots the end before settling; InBack dips below the start.
    float peak = 0, dip = 0;
    // Samples 0.01 to 0.99. The two ends are left out because they are fixed at 0 and 1 and would
    // tell nothing about the overshoot.
    for (int i = 1; i < 100; ++i) {
        peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
        dip = std::min(dip, Evaluate(Ease::InBack, i / 100.0f));
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(dip, -0.05f);
    // Names are matched with their case, and an unknown or empty one gives an empty optional
    // instead of a default curve.
    EXPECT_FALSE(ParseEase("outquad").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
}

// --- Timing -----------------------------------------------------------------------------

TEST_F(TweenTest, DelayHoldsTheStartAndCompletionLandsOnTheLastFrame) {
    // The delay takes 15 frames and the tween 30, so it ends on frame 45. The ticks stop one frame
    // short of the delay's end, at half way (frame 30), one frame short of completion, and on the
    // last frame.
    int completedAt = -1;
    Tween::Scale(obj, 2.0f, 0.5f)
        .SetDelay(0.25f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { completedAt = frame + 1; });  // runs inside the tick of frame+1
    Tick(14);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1.0f);  // 14/60 s: still in the delay
    Tick(16);  // 0.25 s of delay + 0.25 s of tween
    EXPECT_NEAR(obj->transform().localScale.x, 1.5f, 1e-4);
    Tick(14);
    EXPECT_EQ(completedAt, -1);
    EXPECT_LT(obj->transform().localScale.x, 2.0f);
    Tick();  // frame 45 = 0.75 s
    EXPECT_EQ(completedAt, 45);
    EXPECT_EQ(obj->transform().localScale, (Vec3{2, 2, 2}));
    Tick(5);
    EXPECT_EQ(completedAt, 45);  // once
}

TEST_F(TweenTest, PropertyTweensReachTheirEndOnTheirLastFrameAndPassHalfwayAtHalfTime) {
    auto* img = obj->AddComponent<Image>();
    auto* group = obj->AddComponent<CanvasGroup>();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().anchoredPosition = {100, 50};
    GameObject* child = GameObject::Create("Child", parent);

    // One row per factory. reset puts the property at its start before make creates the tween, and
    // read folds what is checked into one number that should run from start to end.
    struct Case {
        const char* name;
        std::function<void()> reset;
        std::function<Tween&()> make;
        std::function<float()> read;
        float start, end;
    };
    RectTransform& rt = obj->transform();
    // Several read functions also add the drift of a part that must stay put. For AnchorPosY, a
    // shift of x by 0.01 from 7 would add 10 to the result and fail the comparison. The world
    // cases start at 100 because the child sits at zero inside a parent placed at (100, 50), so
    // MoveX expects a world y of 50 + 7 = 57.
    const Case cases[] = {
        {"AnchorPos", [&] { rt.anchoredPosition = {0, 0}; },
         [&]() -> Tween& { return Tween::AnchorPos(obj, {40, -20}, 0.5f); },
         [&] { return rt.anchoredPosition.x - rt.anchoredPosition.y; }, 0, 60},
        {"AnchorPosY", [&] { rt.anchoredPosition = {7, 0}; },
         [&]() -> Tween& { return Tween::AnchorPosY(obj, 30, 0.5f); },
         [&] { return rt.anchoredPosition.y + 1000 * (rt.anchoredPosition.x - 7); }, 0, 30},
        {"LocalMoveX", [&] { rt.anchoredPosition = {0, 9}; },
         [&]() -> Tween& { return Tween::LocalMoveX(obj, -1150, 0.5f); },
         [&] { return rt.localPosition().x + 1000 * (rt.localPosition().y - 9); }, 0, -1150},
        {"Move (world)", [&] { child->transform().anchoredPosition = {0, 0}; },
         [&]() -> Tween& { return Tween::Move(child, {120, 50, 0}, 0.5f); },
         [&] { return child->transform().position().x; }, 100, 120},
        {"MoveX (world)", [&] { child->transform().anchoredPosition = {0, 7}; },
         [&]() -> Tween& { return Tween::MoveX(child, 80, 0.5f); },
         [&] { return child->transform().position().x + 1000 * (child->transform().position().y - 57); }, 100, 80},
        {"Scale", [&] { rt.localScale = {1, 1, 1}; },
         [&]() -> Tween& { return Tween::Scale(obj, Vec3{3, 3, 1}, 0.5f); },
         [&] { return rt.localScale.y; }, 1, 3},
        {"Size", [&] { rt.sizeDelta = {100, 10}; },
         [&]() -> Tween& { return Tween::Size(obj, {300, 10}, 0.5f); },
         [&] { return rt.sizeDelta.x; }, 100, 300},
        {"Rotate", [&] { rt.rotationZ = 10; },
         [&]() -> Tween& { return Tween::Rotate(obj, 90, 0.5f); },
         [&] { return rt.rotationZ; }, 10, 90},
        {"Fade image", [&] { img->SetColor({1, 0.5f, 0.25f, 1}); },
         [&]() -> Tween& { return Tween::Fade(img, 0.2f, 0.5f); },
         [&] { return img->color().a + (img->color().g - 0.5f); }, 1, 0.2f},
        {"Fade group", [&] { group->alpha = 0; },
         [&]() -> Tween& { return Tween::Fade(group, 1, 0.5f); },
         [&] { return group->alpha; }, 0, 1},
        {"Value", [&] {}, [&]() -> Tween& {
             return Tween::Value(10, 20, 0.5f, [&](float v) { rt.localZ = v; });
         },
         [&] { return rt.localZ; }, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.reset();
        // Linear easing makes the value at half time the plain mean of both ends, whatever the
        // property: Size from 100 to 300 must read 200 after 15 of its 30 frames.
        Ref<Tween> t = &c.make().SetEase(Ease::Linear);
        Tick(15);
        EXPECT_NEAR(c.read(), (c.start + c.end) / 2, 1e-3);
        Tick(14);
        // Frame 29 of 30: the tween must not finish early through rounding of the summed steps.
        EXPECT_TRUE(t && t->IsPlaying());
        Tick();
        EXPECT_NEAR(c.read(), c.end, 1e-4);
        EXPECT_FALSE(t);  // freed at the end of the step it finished in
    }
}

TEST_F(TweenTest, EndlessYoyoFadeSwingsBetweenItsEndsAndNeverCompletes) {
    auto* hint = obj->AddComponent<Image>();
    bool completed = false;
    Tween::Fade(hint, 0.4f, 1.0f)
        .From(1.0f)
        .SetEase(Ease::InSine)
        .SetLoops(-1, LoopType::Yoyo)
        .OnComplete([&] { completed = true; });
    // Frames are counted from the start of the test and must ascend, since each round ticks just
    // the difference to the current frame. One loop is 60 frames, so odd multiples of 60 sit at
    // 0.4 and even ones at 1; frame 600 ends the tenth loop.
    const struct {
        int frame;
        float alpha;
    } marks[] = {
        {30, 1.0f - 0.6f * Evaluate(Ease::InSine, 0.5f)},
        {60, 0.4f},
        {90, 1.0f - 0.6f * Evaluate(Ease::InSine, 0.5f)},  // the way back mirrors the way out
        {120, 1.0f},
        {180, 0.4f},
        {600, 1.0f},
    };
    for (const auto& m : marks) {
        Tick(m.frame - frame);
        SCOPED_TRACE("frame " + std::to_string(m.frame));
        EXPECT_NEAR(hint->alpha(), m.alpha, 1e-4);
    }
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, FiniteLoopsCountAndEndWhereTheirLastLoopEnds) {
    struct Case {
        LoopType type;
        int loops;
        float endValue;
    };
    const Case cases[] = {{LoopType::Restart, 3, 10}, {LoopType::Yoyo, 2, 0}, {LoopType::Yoyo, 3, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        obj->transform().anchoredPosition = {0, 0};
        // The callback holds references to these locals, so the tween has to complete within this
        // pass of the loop; TickUntil below sees to that.
        int doneAt = -1, start = frame;
        Tween::AnchorPosX(obj, 10, 0.25f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { doneAt = frame + 1 - start; });
        // A loop is 15 frames, and frame 16 is 1/15 into the next one. Restart has jumped back and
        // reads 10/15 = 0.667, while Yoyo is returning from 10 and reads 9.333.
        Tick(15 + 1);  // one frame into the second loop
        float second = obj->transform().anchoredPosition.x;
        if (c.type == LoopType::Restart) EXPECT_NEAR(second, 10.0f / 15, 1e-3);
        else EXPECT_NEAR(second, 10 - 10.0f / 15, 1e-3);
        TickUntil([&] { return doneAt >= 0; });
        // All loops count towards completion: 3 loops end on frame 45 and 2 loops on frame 30. An
        // even number of yoyo loops finishes back at the start value.
        EXPECT_EQ(doneAt, 15 * c.loops);
        EXPECT_FLOAT_EQ(obj->transform().anchoredPosition.x, c.endValue);
    }
}

TEST_F(TweenTest, TweenMadeBeforeTheTweenStepAdvancesInThatFrame) {
    // Made between frames (as in an Update, which runs before the tween step).
    Tween::AnchorPosX(obj, 60, 1.0f).SetEase(Ease::Linear);
    Tick();
    // 60 units in 60 frames is one unit per frame, so a value of 1 proves the first tick already
    // counted.
    EXPECT_NEAR(obj->transform().anchoredPosition.x, 1.0f, 1e-4);
}

TEST_F(TweenTest, TweenMadeInACallbackStartsNextFrame) {
    GameObject* other = GameObject::Create("Other");
    // This tween lasts a single frame, so its callback creates the second one while the tween step
    // is still running. The new tween must stay at 0 in that step and move by one unit in the
    // next.
    Tween::AnchorPosX(obj, 1, 1.0f / 60).OnComplete([&] {
        Tween::AnchorPosX(other, 60, 1.0f).SetEase(Ease::Linear);
    });
    Tick();
    EXPECT_FLOAT_EQ(other->transform().anchoredPosition.x, 0.0f);
    Tick();
    EXPECT_NEAR(other->transform().anchoredPosition.x, 1.0f, 1e-4);
}

// --- Relative, from, rotation --------------------------------------------------------

TEST_F(TweenTest, RelativeRotationTurnsByTheAmountAndAbsoluteTakesTheShortWay) {
    obj->transform().rotationZ = 0;
    // With SetRelative the -90 is an amount to turn by, so the result is -90 and not the equal
    // angle 270.
    Tween::Rotate(obj, -90, 0.2f).SetRelative();
    Tick(12);
    EXPECT_FLOAT_EQ(obj->transform().rotationZ, -90.0f);

    // From -270 back to 0: a quarter turn forward, not three quarters back.
    obj->transform().rotationZ = -270;
    // -270 and 90 are the same direction, and from there 0 is a quarter turn away. The stored
    // angle runs from -270 towards -360, passing -315 at half time, and the last frame writes the
    // requested 0 instead of -360.
    Tween::Rotate(obj, 0, 0.1f).SetEase(Ease::Linear);
    Tick(3);
    EXPECT_NEAR(obj->transform().rotationZ, -315.0f, 1e-3);
    Tick(3);
    EXPECT_EQ(obj->transform().rotationZ, 0.0f);
}

TEST_F(TweenTest, FromSetsTheStartValueAtOnce) {
    obj->transform().localScale = {5, 5, 5};
    // From() discards the scale of 5 and writes 0.8 before a single tick. The delay of 60 frames
    // and the tween of 12 make up the 72 frames ticked below.
    Tween::Scale(obj, 1.0f, 0.2f).From(0.8f).SetDelay(1);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 0.8f);
    Tick(30);  // still in the delay
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 0.8f);
    Tick(42);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1.0f);
}

// --- Punch ----------------------------------------------------------------------------

TEST_F(TweenTest, PunchSwingsAroundTheStartAndEndsExactlyOnIt) {
    struct Case {
        float duration;
        int vibrato;
        float elasticity;
        bool swingsBelow;
    };
    // A punch of 0.6 on a scale of 1 may reach 1.6 at most. In the first row the elasticity is 1
    // but the scale still stays at or above 1, because two swings leave no room for one below the
    // start.
    const Case cases[] = {
        {0.2f, 10, 1, false},  // the collect bump: two swings, out and home
        {1.0f, 10, 1, true},
        {1.0f, 10, 0, false},  // no elasticity: back swings stop at the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + " elasticity " + std::to_string(c.elasticity));
        obj->transform().localScale = {1, 1, 1};
        Ref<Tween> t = &Tween::PunchScale(obj, {0.6f, 0.6f, 0.6f}, c.duration, c.vibrato, c.elasticity);
        float hi = 1, lo = 1;
        int frames = 0;
        // The handle is tested first because the tween is freed in the step it finishes in, after
        // which there is nothing to ask IsPlaying() of.
        while (t && t->IsPlaying()) {
            Tick();
            ++frames;
            hi = std::max(hi, obj->transform().localScale.x);
            lo = std::min(lo, obj->transform().localScale.x);
        }
        // Rounded instead of truncated, as a float product such as 0.2 * 60 need not be exactly
        // 12.
        EXPECT_EQ(frames, static_cast<int>(std::lround(c.duration * 60)));
        EXPECT_EQ(obj->transform().localScale, (Vec3{1, 1, 1}));
        EXPECT_GT(hi, 1.4f);
        EXPECT_LE(hi, 1.6f + 1e-5f);
        if (c.swingsBelow) EXPECT_LT(lo, 0.9f);
        else EXPECT_GE(lo, 1.0f - 1e-5f);
    }
}

// --- Kill -----------------------------------------------------------------------------

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompletingJumpsToTheEnd) {
    int calls = 0;
    Ref<Tween> t = &Tween::AnchorPosX(obj, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    Tick(30);
    // A plain Kill() leaves the value where it was, here half way at 50, and skips OnComplete. The
    // tween is inactive at once, though the handle is checked for emptiness only after further
    // ticks.
    t->Kill();
    EXPECT_FALSE(t->IsActive());
    float at = obj->transform().anchoredPosition.x;
    EXPECT_NEAR(at, 50, 1e-3);
    Tick(60);
    EXPECT_EQ(obj->transform().anchoredPosition.x, at);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t);

    // Still in its five-second delay, yet Kill(true) writes the end value and runs OnComplete
    // straight away. The killed tween can be reached until the next tick, so the second call is
    // legal and must not run the callback again.
    Ref<Tween> u = &Tween::AnchorPosX(obj, 100, 1.0f).SetDelay(5).OnComplete([&] { ++calls; });
    u->Kill(true);
    EXPECT_EQ(obj->transform().anchoredPosition.x, 100.0f);
    EXPECT_EQ(calls, 1);
    u->Kill(true);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KillTweensOfTouchesOnlyThatTarget) {
    GameObject* other = GameObject::Create("Other");
    auto* img = obj->AddComponent<Image>();
    Tween::Scale(obj, 2.0f, 1);
    Tween::AnchorPosX(obj, 2.0f, 1);
    Tween::Fade(img, 0, 1);
    Ref<Tween> keep = &Tween::Scale(other, 2.0f, 1);
    // Counts the tweens whose target is the object itself. A second call finds none, even though
    // no tick has yet swept out the killed ones.
    EXPECT_EQ(Tween::KillTweensOf(obj), 2);
    EXPECT_EQ(Tween::KillTweensOf(obj), 0);
    Tick();
    EXPECT_EQ(app.tweens().Count(), 2u);  // the fade (its target is the image) and `keep`
    EXPECT_TRUE(keep && keep->IsPlaying());
}

TEST_F(TweenTest, EndlessTweenKilledCompletingEndsItsCurrentLoop) {
    int calls = 0;
    Ref<Tween> t = &Tween::AnchorPosX(obj, 10, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++calls; });
    // A loop is 30 frames, so frame 40 is a third of the way back. With no final loop to jump to,
    // Kill(true) goes to the end of the current one, which for a backward loop is 0.
    Tick(40);  // inside the second (backward) loop
    t->Kill(true);
    EXPECT_EQ(obj->transform().anchoredPosition.x, 0.0f);
    EXPECT_EQ(calls, 1);
}

// --- Lifetime -----------------------------------------------------------------------

TEST_F(TweenTest, TweenDiesSilentlyWithItsTarget) {
    GameObject* doomed = GameObject::Create("Doomed");
    auto* img = doomed->AddComponent<Image>();
    int calls = 0;
    Ref<Tween> move = &Tween::AnchorPosX(doomed, 100, 0.5f).OnComplete([&] { ++calls; });
    Ref<Tween> fade = &Tween::Fade(img, 0, 0.5f).OnComplete([&] { ++calls; });
    Tick(10);
    // Destruction waits for the end of the frame, so one more tick is needed before the object is
    // gone. One tween targets the object and the other its image component, and both have to end
    // without calling OnComplete.
    GameObject::Destroy(doomed);
    Tick();  // destroyed at the end of this frame
    Tick(60);
    EXPECT_FALSE(move);
    EXPECT_FALSE(fade);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, TargetFreedOutsideTheFrameIsNotTouched) {
    // An object freed at once (a detached tree dropped by its owner), not via Destroy.
    std::unique_ptr<GameObject> detached = GameObject::Create("Detached")->Detach();
    int calls = 0;
    Tween::Scale(detached.get(), 3.0f, 0.5f).OnComplete([&] { ++calls; });
    Tween::PunchScale(detached.get(), {1, 1, 1}, 0.5f).OnComplete([&] { ++calls; });
    Tick(5);
    detached.reset();
    Tick(60);  // AddressSanitizer would flag a write into the freed object
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(app.tweens().Count(), 0u);
}

TEST_F(TweenTest, LinkedTweenDiesWithItsOwner) {
    GameObject* owner = GameObject::Create("Owner");
    auto* comp = owner->AddComponent<CanvasGroup>();
    float seen = 0;
    // A Value tween has a callback instead of a target object, so SetLink gives it a component
    // whose end it shares.
    Tween::Value(0, 1, 1, [&](float v) { seen = v; }).SetLink(*comp).SetEase(Ease::Linear);
    Tick(30);
    float before = seen;
    GameObject::Destroy(owner);
    Tick(30);
    EXPECT_NEAR(before, 0.5f, 1e-3);
    EXPECT_NEAR(seen, 0.5f + 1.0f / 60, 1e-3);  // the frame of the destroy still ran
}

// Uses TEST instead of the fixture so that no App, and with it no tween manager, exists. The
// factory still returns a usable reference, which lets chained calls run without a check.
TEST(TweenNoManagerTest, TweenWithoutAManagerIsInertAndLogged) {
    LogCapture log;
    GameObject g("Loose");
    Tween& t = Tween::Scale(&g, 2.0f, 1);
    t.SetDelay(1).OnComplete([] {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "no tween manager"));
}

TEST_F(TweenTest, NullTargetIsLoggedAndInert) {
    LogCapture log;
    Tween& t = Tween::Scale(nullptr, 2.0f, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "null target"));
    // A step after the failed creation must pass without touching the null target.
    Tick();
}

TEST_F(TweenTest, KeptTweenCanBeRestarted) {
    // Without SetAutoKill(false) the tween would be freed on frame 15 and the handle would be
    // empty after these 20 ticks.
    Ref<Tween> t = &Tween::AnchorPosX(obj, 10, 0.25f).SetAutoKill(false).SetEase(Ease::Linear);
    Tick(20);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsPlaying());
    // Restart() writes the start value immediately, before the next tick, and the full 15 frames
    // then run again.
    t->Restart();
    EXPECT_EQ(obj->transform().anchoredPosition.x, 0.0f);
    Tick(15);
    EXPECT_FLOAT_EQ(obj->transform().anchoredPosition.x, 10.0f);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, PausedTweenHoldsItsPlace) {
    Ref<Tween> t = &Tween::AnchorPosX(obj, 60, 1.0f).SetEase(Ease::Linear);
    Tick(10);
    t->Pause();
    // Paused frames do not count: 10 before and 50 after add up to the 60 frames of the tween.
    Tick(100);
    EXPECT_NEAR(obj->transform().anchoredPosition.x, 10, 1e-3);
    t->Play();
    Tick(50);
    EXPECT_FLOAT_EQ(obj->transform().anchoredPosition.x, 60);
}

TEST_F(TweenTest, KillAllInsideACallbackStopsEveryOtherTween) {
    GameObject* other = GameObject::Create("Other");
    // KillAll() runs in the middle of the tween step, on frame 6, while the manager is still
    // working through its tweens.
    Tween::AnchorPosX(obj, 1, 0.1f).OnComplete([&] { app.tweens().KillAll(); });
    Tween::AnchorPosX(other, 100, 1.0f).SetEase(Ease::Linear);
    Tick(6);
    // Read after the step of the kill, so it does not matter whether the other tween had already
    // moved in that frame.
    float x = other->transform().anchoredPosition.x;
    Tick(10);
    EXPECT_EQ(other->transform().anchoredPosition.x, x);
    EXPECT_EQ(app.tweens().Count(), 0u);
}

}  // namespace
