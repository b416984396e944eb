/*
 * Checks on which frame a coroutine resumes and what ends it early. Routines are started on an
 * owner component, App::Run steps the frames, and the bodies note frame numbers or steps that are
 * compared afterwards. Starting a routine runs it to its first wait at once, so the first mark
 * falls on frame 0 when the clock is fresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using namespace engine;

namespace {

class Owner : public ComponentT<Owner> {
public:
    static constexpr const char* kTypeName = "TestRoutineOwner";
};

// Frames are 1/60 s; a routine started before the first frame runs to its first wait at once.
class RoutineTest : public ::testing::Test {
public:
    // Declared first because members are built in this order: the object needs the app's scene to
    // exist, and the owner needs the object.
    App app;
    GameObject* go = GameObject::Create("Host");
    Owner* owner = go->AddComponent<Owner>();
    std::vector<uint64_t> frames;  // frame numbers at which the routine passed a mark

    void Mark() { frames.push_back(Time::frameCount()); }
};

// Marks the frame before and after one wait chosen by kind. It is a free function, so its
// parameters are copied into the coroutine and stay valid across the wait.
Routine Waiting(RoutineTest* t, int kind) {
    t->Mark();
    switch (kind) {
        case 0: co_await NextFrame(); break;
        case 1: co_await WaitSeconds(0.1f); break;
        case 2: co_await WaitSeconds(0); break;
        case 3: co_await WaitUntil([] { return Time::frameCount() >= 4; }); break;
        case 4: co_await WaitWhile([] { return Time::frameCount() < 3; }); break;
    }
    t->Mark();
}

TEST_F(RoutineTest, WaitsResumeOnTheExpectedFrame) {
    struct Case {
        const char* label;
        int kind;
        uint64_t resumeFrame;
    } cases[] = {
        {"next frame", 0, 1},
        {"0.1 seconds is six frames", 1, 6},
        {"zero seconds still yields one frame", 2, 1},
        {"until a condition", 3, 4},
        {"while a condition", 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The expected frames count from 0, and without the reset the second case would start at
        // frame 10.
        Time::Reset();
        frames.clear();
        owner->StartRoutine(Waiting(this, c.kind));
        app.Run(10);
        EXPECT_EQ(frames, (std::vector<uint64_t>{0, c.resumeFrame}));
    }
}

TEST_F(RoutineTest, EndOfFrameRunsAfterUpdatesOfTheSameFrame) {
    std::vector<std::string> order;
    // The lambda has to outlive the routine, because the coroutine body reaches its captures
    // through the lambda object; a named local that lives past Run does that.
    auto body = [&]() -> Routine {
        co_await NextFrame();
        order.push_back("routine " + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        order.push_back("end of frame " + std::to_string(Time::frameCount()));
    };
    app.SetDrawHook([&] { order.push_back("draw " + std::to_string(Time::frameCount())); });
    owner->StartRoutine(body());
    app.Run(2);
    // Frame 2 has a draw and nothing else, since the routine finished at the end of frame 1.
    EXPECT_EQ(order, (std::vector<std::string>{"routine 1", "draw 1", "end of frame 1", "draw 2"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParent) {
    auto inner = [&]() -> Routine {
        Mark();
        co_await NextFrame();
        co_await NextFrame();
        Mark();
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        Mark();
    };
    owner->StartRoutine(outer());
    app.Run(5);
    // The inner routine marks frame 0, waits twice and marks frame 2. The parent goes on within
    // that same frame, so returning from a nested routine costs no extra frame.
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 2, 2}));
}

// Stopping a routine by any route means its next step never runs.
TEST_F(RoutineTest, OwnerDeactivationDestructionOrStopEndsTheRoutine) {
    enum How { Deactivate, DestroyObject, StopById, StopAllOfOwner };
    for (How how : {Deactivate, DestroyObject, StopById, StopAllOfOwner}) {
        SCOPED_TRACE(how);
        GameObject* host = GameObject::Create("Temp");
        Owner* o = host->AddComponent<Owner>();
        int steps = 0;
        auto body = [&]() -> Routine {
            for (;;) {
                // Counts one step at the start and one in each of the two frames, which makes the
                // 3 checked below.
                ++steps;
                co_await NextFrame();
            }
        };
        RoutineId id = o->StartRoutine(body());
        app.Run(2);
        ASSERT_EQ(steps, 3);
        switch (how) {
            case Deactivate: host->SetActive(false); break;
            case DestroyObject: GameObject::Destroy(host); break;
            case StopById: o->StopRoutine(id); break;
            case StopAllOfOwner: o->StopAllRoutines(); break;
        }
        app.Run(3);
        EXPECT_EQ(steps, 3);
        EXPECT_FALSE(app.routines().IsRunning(id));
        if (how == Deactivate) {
            // Coming back does not revive a routine that was stopped.
            host->SetActive(true);
            app.Run(2);
            EXPECT_EQ(steps, 3);
        }
    }
}

TEST_F(RoutineTest, DelayedActionsRunOnceAtTheirFrame) {
    std::vector<uint64_t> at;
    // At 1/60 s a frame, 0.5 s is frame 30. The stopped action would have run at 0.2 s, frame 12,
    // well within the 40 frames, so a missing 999 proves that Stop worked.
    app.routines().RunNextFrame([&] { at.push_back(Time::frameCount()); }, owner);
    app.routines().RunAfter(0.5f, [&] { at.push_back(Time::frameCount()); }, owner);
    RoutineId dropped = app.routines().RunAfter(0.2f, [&] { at.push_back(999); }, owner);
    app.routines().Stop(dropped);
    app.Run(40);
    EXPECT_EQ(at, (std::vector<uint64_t>{1, 30}));
}

}  // namespace
