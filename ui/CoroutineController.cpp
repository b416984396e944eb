/*
 * Hands the callback to the current routine scheduler, to run on the next frame or after the given
 * time. Without a scheduler the callback is logged as dropped and never runs, so nothing essential
 * may depend on it.
 */
#include "ui/CoroutineController.h"

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"

void CoroutineController::DoWaitToDo(std::function<void()> callback) {
    auto* s = engine::RoutineScheduler::Current();
    if (!s) {
        engine::Log::Error("CoroutineController: no routine scheduler; delayed call dropped");
        return;
    }
    s->RunNextFrame(std::move(callback));
}

void CoroutineController::DoWaitToDo(float time, std::function<void()> callback) {
    auto* s = engine::RoutineScheduler::Current();
    if (!s) {
        engine::Log::Error("CoroutineController: no routine scheduler; delayed call dropped");
        return;
    }
    s->RunAfter(time, std::move(callback));
}
