#pragma once
// Timed routines as C++20 coroutines:
//
//   engine::Routine Blink(Image* img) {
//       co_await engine::WaitSeconds(0.5f);
//       img->SetEnabled(false);
//       co_await engine::NextFrame();
//   }
//   component->StartRoutine(Blink(img));
//
// A routine started by a component belongs to it: it is stopped when the component is
// destroyed or its object is deactivated (it does not come back on reactivation).
// A routine runs at once up to its first wait. Awaiting another Routine runs it inline.
#include "platform/engine/Coroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

class Component;
struct RoutineTask;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // co_await a nested routine.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// What a suspended routine waits for.
enum class RoutineWait { Frame, Seconds, Until, EndOfFrame, None };

struct RoutineTask {
    uint64_t id = 0;
    Routine::Handle root;
    std::coroutine_handle<> current;
    RoutineWait wait = RoutineWait::None;
    uint64_t readyFrame = 0;  // Frame: first frame it may resume in
    double wakeTime = 0;      // Seconds
    std::function<bool()> until;
    bool hasOwner = false;
    Ref<Component> owner;
    uint64_t ownerEpoch = 0;
    bool done = false;
};

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

using RoutineId = uint64_t;

// Runs every routine of the app. The frame loop calls Step once per frame after the
// updates and StepEndOfFrame after drawing.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    static RoutineScheduler* Current();

    // Owner may be null: the routine then runs until it ends or StopAll.
    RoutineId Start(Routine routine, Component* owner = nullptr);
    void Stop(RoutineId id);
    void StopAllOwnedBy(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineId id) const;
    size_t Count() const;
    // Game seconds until some routine must run again: 0 when one waits for a frame, a
    // condition or the end of the frame; infinity when none waits at all.
    double SecondsToNextWake() const;

    void Step();
    void StepEndOfFrame();

    // Convenience: run `action` one frame later / `seconds` later.
    RoutineId RunNextFrame(std::function<void()> action, Component* owner = nullptr);
    RoutineId RunAfter(float seconds, std::function<void()> action, Component* owner = nullptr);

private:
    bool Alive(const RoutineTask& t) const;
    void Resume(RoutineTask& t);
    void Sweep();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    uint64_t nextId_ = 1;
    int resuming_ = 0;
    RoutineScheduler* previous_ = nullptr;
};

}  // namespace engine
