/*
 * Owns the scene, routine scheduler and tweens of an app and drives them one frame at a time. Tick
 * begins the frame, delivers app events and then pointers, and runs updates, routines, tweens,
 * late updates, drawing and end-of-frame routines in that order. `g_app` points to the newest App,
 * which puts the previous one back when it is destroyed.
 */
#include "platform/engine/App.h"

#include <chrono>

#include "platform/engine/PrefsStore.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {
App* g_app = nullptr;

double Now() {
    using namespace std::chrono;
    // A steady clock does not jump when the system time is changed.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Parents are told before children, and an inactive object hides its whole subtree from the event.
void DispatchApp(GameObject& obj, const AppEvent& e) {
    if (!obj.activeInHierarchy()) return;
    for (auto& c : obj.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* l = dynamic_cast<ApplicationListener*>(c.get())) {
            if (e.kind == AppEvent::Pause) l->OnApplicationPause(e.value);
            else l->OnApplicationFocus(e.value);
        }
    }
    for (size_t i = 0; i < obj.childCount(); ++i) DispatchApp(*obj.GetChild(i), e);
}
}  // namespace

App::App() : previous_(g_app) {
    Time::Reset();
    Input::Reset();
    routines_ = std::make_unique<RoutineScheduler>();
    tweens_ = std::make_unique<TweenManager>();
    scene_ = std::make_unique<Scene>();
    startReal_ = Now();
    g_app = this;
}

// The scene goes first, while the tweens, routines and Current() are still available to anything
// its teardown runs.
App::~App() {
    scene_.reset();
    tweens_.reset();
    routines_.reset();
    if (g_app == this) g_app = previous_;
}

App* App::Current() { return g_app; }

double App::RealSeconds() const { return Now() - startReal_; }

// A playing tween needs the very next frame, so there is no wait.
double App::SecondsToNextWake() const { return tweens_->AnyPlaying() ? 0.0 : routines_->SecondsToNextWake(); }

void App::Tick(float dt) {
    Time::BeginFrame(dt, RealSeconds());
    Input::Frame frame = Input::BeginFrame();
    for (const AppEvent& e : frame.app) {
        DispatchApp(scene_->root(), e);
        // A paused app may be killed without a word: what it saved must be on disk by now.
        if (e.kind == AppEvent::Pause && e.value) PrefsStore::WaitForWrites();
    }
    for (const PointerInput& p : frame.pointers) {
        // A lifted finger still counts while its release is handled.
        bool lifting = p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel;
        if (!lifting) Input::NotePointer(p);
        if (router_) router_->Route(p);
        if (lifting) Input::NotePointer(p);
    }
    scene_->RunUpdates();
    routines_->Step();
    tweens_->Update(dt);
    scene_->RunLateUpdates();
    if (draw_) draw_();
    routines_->StepEndOfFrame();
    scene_->FlushDestroyed();
}

void App::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Tick(dt);
}

}  // namespace engine
