// How long an app with a still picture may sleep: what the tweens and routines ask for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"

using namespace engine;

namespace {

// Carries no behaviour of its own; the inactive-object test only needs a component that a routine
// can be started with as its owner.
class Owner : public ComponentT<Owner> {
public:
    static constexpr const char* kTypeName = "WakeTestOwner";
};

// Expected answer when nothing will ever ask for a frame; 0 stands for a frame wanted at once.
constexpr double kNever = std::numeric_limits<double>::infinity();

Routine WaitFor(float seconds) { co_await WaitSeconds(seconds); }
Routine WaitFrame() { co_await NextFrame(); }
Routine WaitCondition() { co_await WaitUntil([] { return false; }); }
// The case using this runs no frames, so the routine is still in its first wait and the answer is
// 10, not the 0 a frame wait gives.
Routine WaitEnd() {
    co_await WaitSeconds(10);
    co_await EndOfFrame();
}

TEST(AppWake, NextWakeFollowsTweensAndRoutines) {
    struct Case {
        const char* what;
        std::function<void(App&)> setUp;
        int framesRun;  // 1/60 s each, after the set-up
        double want;
    };
    // Frames turn into seconds at 1/60 each: 30 frames use up 0.5 s of a 2 s wait and leave 1.5,
    // while 12 frames (0.2 s) outlast the 0.1 s tween and routine.
    const Case cases[] = {
        {"nothing scheduled", [](App&) {}, 0, kNever},
        {"a playing tween", [](App&) { Tween::Value(0, 1, 5, [](float) {}); }, 1, 0},
        {"a tween in its delay", [](App&) { Tween::Value(0, 1, 5, [](float) {}).SetDelay(3); }, 1, 0},
        {"a paused tween", [](App&) { Tween::Value(0, 1, 5, [](float) {}).Pause(); }, 1, kNever},
        {"a finished tween", [](App&) { Tween::Value(0, 1, 0.1f, [](float) {}); }, 12, kNever},
        {"a routine waiting two seconds", [](App& a) { a.routines().Start(WaitFor(2)); }, 0, 2},
        {"the same, half a second later", [](App& a) { a.routines().Start(WaitFor(2)); }, 30, 1.5},
        {"the earliest of two", [](App& a) {
             a.routines().Start(WaitFor(2));
             a.routines().Start(WaitFor(0.5f));
         }, 0, 0.5},
        {"a routine waiting a frame", [](App& a) { a.routines().Start(WaitFrame()); }, 0, 0},
        {"a routine waiting for a condition", [](App& a) { a.routines().Start(WaitCondition()); }, 3, 0},
        {"a routine that ended", [](App& a) { a.routines().Start(WaitFor(0.1f)); }, 12, kNever},
        {"a stopped routine", [](App& a) { a.routines().Stop(a.routines().Start(WaitFor(1))); }, 0, kNever},
        {"a routine at its end-of-frame wait", [](App& a) { a.routines().Start(WaitEnd()); }, 0, 10},
    };
    for (const Case& k : cases) {
        // A new App for each case: the 5 s tween of an earlier case must not count in a later one
        // that expects infinity.
        App app;
        k.setUp(app);
        app.Run(k.framesRun);
        const double got = app.SecondsToNextWake();
        // Infinity needs its own check, since the difference of two infinities is NaN and fits no
        // tolerance.
        if (std::isinf(k.want)) EXPECT_TRUE(std::isinf(got)) << k.what << ": " << got;
        else EXPECT_NEAR(got, k.want, 1e-4) << k.what;
    }
}

TEST(AppWake, ARoutineOwnedByAnInactiveObjectDoesNotWakeTheApp) {
    App app;
    GameObject* host = GameObject::Create("Host");
    Owner* owner = host->AddComponent<Owner>();
    app.routines().Start(WaitFor(1), owner);
    EXPECT_NEAR(app.SecondsToNextWake(), 1, 1e-4);
    host->SetActive(false);
    // The answer is read after one frame has run with the host inactive, not straight after
    // SetActive.
    app.Run(1);
    EXPECT_TRUE(std::isinf(app.SecondsToNextWake()));
}

}  // namespace
