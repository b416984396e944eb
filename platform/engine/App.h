#pragma once
// The application: owns the scene, the routine scheduler and the tween manager, and
// runs the frame loop in a fixed order:
//   input events -> Update -> routines -> tweens -> LateUpdate -> draw -> end-of-frame
//   routines -> deferred destroys.
// Tests and headless runs step it with a fixed delta time; windows with the real one.
#include <functional>
#include <memory>

#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"

namespace engine {

// Receives routed pointer events (the EventSystem implements it).
class PointerRouter {
public:
    virtual ~PointerRouter() = default;
    virtual void Route(const PointerInput& input) = 0;
};

// Components that want the application's pause and focus changes implement this.
class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focus) {}
};

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current();

    Scene& scene() { return *scene_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }

    void SetPointerRouter(PointerRouter* router) { router_ = router; }
    PointerRouter* pointerRouter() const { return router_; }
    // Called between LateUpdate and the end of the frame (the backend draws here).
    void SetDrawHook(std::function<void()> hook) { draw_ = std::move(hook); }

    // One frame of dt seconds.
    void Tick(float dt);
    // n frames of 1/60 s each (tests).
    void Run(int frames, float dt = 1.0f / 60.0f);
    double RealSeconds() const;
    // Game seconds until the next frame that is sure to change something by itself: 0
    // while a tween plays or a routine waits for a frame or a condition; the first
    // routine's wake-up otherwise; infinity when nothing is scheduled. A window may sleep
    // until then when its picture is still (what Update does is seen in the picture).
    double SecondsToNextWake() const;

private:
    App* previous_ = nullptr;
    // Order matters: the scene goes first, while routines and tweens can still be stopped.
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Scene> scene_;
    PointerRouter* router_ = nullptr;
    std::function<void()> draw_;
    double startReal_ = 0;
};

}  // namespace engine
