/*
 * Runs coroutines as tasks that are resumed from the frame loop. Awaiting one of the wait types
 * records in the RoutineTask what it waits for; Step or StepEndOfFrame later resumes the task's
 * innermost frame once that holds. Nested routines share one task, whose current handle moves to
 * the child on await and back to the parent when the child ends. Stopping only marks a task done;
 * Sweep destroys the frames, and only while no routine is being resumed.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {
RoutineScheduler* g_scheduler = nullptr;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // A finished child hands control straight to its parent within the same resume. A finished
    // root returns the no-op handle, which leads back to Resume; its frame stays suspended here
    // until Sweep destroys it.
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.task) p.task->current = p.parent;
        return p.parent;  // continue the routine that awaited this one
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight so the catch clauses can tell its type. A throw in a
        // nested routine marks the whole shared task done.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
    if (task) task->done = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = h_.promise();
    child.parent = parent;
    // The child takes over the parent's task, so waits inside it are recorded there and the
    // scheduler resumes the child, not the parent. Returning h_ starts the child at once, as it
    // was created suspended.
    child.task = parent.promise().task;
    if (child.task) {
        child.task->current = h_;
        child.task->wait = RoutineWait::None;
    }
    return h_;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = RoutineWait::Frame;
        // A wait begun in frame 10 is ready in frame 11, so the Step still to come in frame 10
        // leaves it alone.
        t->readyFrame = Time::frameCount() + 1;
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = RoutineWait::Seconds;
        t->wakeTime = Time::time() + seconds;
        // Even a wait of zero seconds lasts until the next frame.
        t->readyFrame = Time::frameCount() + 1;
    }
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = RoutineWait::Until;
        // The predicate moves into the task, where Step polls it. It was already tried in
        // await_ready, so a condition that holds at the start causes no wait at all.
        t->until = std::move(predicate);
        t->readyFrame = Time::frameCount() + 1;
    }
}

void WaitWhile::await_suspend(Routine::Handle h) noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->wait = RoutineWait::Until;
        // Negated so that Step needs just one kind of condition wait.
        t->until = [p = std::move(predicate)] { return !p(); };
        t->readyFrame = Time::frameCount() + 1;
    }
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    // Sets no readyFrame: a wait begun before StepEndOfFrame ends in the same frame. One begun
    // again during that pass waits for the next, since the loop visits a task once.
    if (RoutineTask* t = h.promise().task) t->wait = RoutineWait::EndOfFrame;
}

RoutineScheduler::RoutineScheduler() : previous_(g_scheduler) { g_scheduler = this; }

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    if (g_scheduler == this) g_scheduler = previous_;
}

RoutineScheduler* RoutineScheduler::Current() { return g_scheduler; }

RoutineId RoutineScheduler::Start(Routine routine, Component* owner) {
    // Ids start at 1, so 0 can stand for "nothing started".
    if (!routine) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    // Takes the frame over from the Routine, whose destructor would otherwise destroy it when
    // Start returns.
    task->root = routine.Release();
    task->root.promise().task = task.get();
    task->current = task->root;
    if (owner) {
        task->hasOwner = true;
        task->owner = owner;
        // A snapshot: once the component's epoch differs from it, Alive reports the task as dead.
        task->ownerEpoch = owner->routineEpoch();
    }
    // Tasks live on the heap, so this pointer holds even when the resumed routine starts others
    // and tasks_ reallocates.
    RoutineTask* raw = task.get();
    RoutineId id = raw->id;
    tasks_.push_back(std::move(task));
    Resume(*raw);  // runs to its first wait, like the engines this mirrors
    return id;
}

bool RoutineScheduler::Alive(const RoutineTask& t) const {
    if (t.done) return false;
    if (!t.hasOwner) return true;
    Component* c = t.owner.Get();
    return c && c->routineEpoch() == t.ownerEpoch && c->gameObject() && !c->gameObject()->IsDestroying();
}

void RoutineScheduler::Resume(RoutineTask& t) {
    // Cleared before resuming, because the routine records its next wait while it runs; clearing
    // afterwards would wipe that out.
    t.wait = RoutineWait::None;
    t.until = nullptr;
    std::coroutine_handle<> h = t.current;
    // A counter rather than a flag, since a running routine can start another one and nest this
    // call.
    ++resuming_;
    if (h && !h.done()) h.resume();
    --resuming_;
}

void RoutineScheduler::Step() {
    // Index loop: routines started while stepping are appended and wait their turn.
    size_t count = tasks_.size();
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (!Alive(t)) {
            t.done = true;
            continue;
        }
        bool ready = false;
        switch (t.wait) {
            case RoutineWait::Frame: ready = Time::frameCount() >= t.readyFrame; break;
            case RoutineWait::Seconds:
                // The small tolerance keeps rounding in the summed time from delaying a wake by a
                // whole frame.
                ready = Time::frameCount() >= t.readyFrame && Time::time() + 1e-9 >= t.wakeTime;
                break;
            case RoutineWait::Until: ready = Time::frameCount() >= t.readyFrame && t.until && t.until(); break;
            case RoutineWait::EndOfFrame:
            case RoutineWait::None: break;
        }
        if (ready) Resume(*tasks_[i]);
    }
    Sweep();
}

void RoutineScheduler::StepEndOfFrame() {
    size_t count = tasks_.size();
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (!Alive(t)) {
            t.done = true;
            continue;
        }
        if (t.wait == RoutineWait::EndOfFrame) Resume(t);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A frame still on the call stack must not be destroyed; its task stays marked until a later
    // sweep.
    if (resuming_ > 0) return;
    // Destroying a frame can run destructors that start or stop routines; take the
    // finished tasks out first so tasks_ is never changed while being erased from.
    std::vector<std::unique_ptr<RoutineTask>> finished;
    for (auto& t : tasks_)
        if (t->done || !Alive(*t)) finished.push_back(std::move(t));
    tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), nullptr), tasks_.end());
    // Destroying the root is enough: a nested routine being awaited is held by its parent's frame,
    // and its destructor destroys the child frame.
    for (auto& t : finished)
        if (t->root) t->root.destroy();
}

void RoutineScheduler::Stop(RoutineId id) {
    // Only marks the task, so a routine that stops itself still runs on to its next suspension. An
    // unknown id does nothing.
    for (auto& t : tasks_)
        if (t->id == id) t->done = true;
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    // The hasOwner test keeps ownerless tasks out, as their Ref also reads as null.
    for (auto& t : tasks_)
        if (t->hasOwner && t->owner.Get() == owner) t->done = true;
}

void RoutineScheduler::StopAll() {
    for (auto& t : tasks_) t->done = true;
    // Called from inside a routine: its frame must not be destroyed under it.
    if (resuming_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto& t : tasks_)
        if (t->id == id) return Alive(*t);
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& t : tasks_)
        if (Alive(*t)) ++n;
    return n;
}

double RoutineScheduler::SecondsToNextWake() const {
    double next = std::numeric_limits<double>::infinity();
    for (auto& t : tasks_) {
        if (!Alive(*t)) continue;
        if (t->wait != RoutineWait::Seconds) return 0;
        // With the time at 10, wakes at 12.5 and 11 give 1; an overdue wake counts as 0, not as a
        // negative time.
        next = std::min(next, std::max(0.0, t->wakeTime - Time::time()));
    }
    return next;
}

namespace {
// The action is taken by value so that it lives in the coroutine frame; a reference would dangle
// once the caller returned.
Routine DelayedAction(std::function<void()> action, float seconds, bool oneFrame) {
    if (oneFrame) co_await NextFrame();
    else co_await WaitSeconds(seconds);
    action();
}
}  // namespace

RoutineId RoutineScheduler::RunNextFrame(std::function<void()> action, Component* owner) {
    return Start(DelayedAction(std::move(action), 0, true), owner);
}

RoutineId RoutineScheduler::RunAfter(float seconds, std::function<void()> action, Component* owner) {
    return Start(DelayedAction(std::move(action), seconds, false), owner);
}

}  // namespace engine
