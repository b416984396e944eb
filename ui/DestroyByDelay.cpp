#include "ui/DestroyByDelay.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Routine.h"

void DestroyByDelay::Start() {
    engine::RoutineScheduler* s = engine::RoutineScheduler::Current();
    if (!s) {
        engine::Log::Error("DestroyByDelay on \"" + gameObject()->Path() + "\": no routine scheduler");
        return;
    }
    // Not owned by this component: a routine of its own would stop when the object is parked.
    engine::Ref<engine::GameObject> target = gameObject();
    s->RunAfter(destroyDelay, [target] {
        if (engine::GameObject* g = target.Get()) engine::GameObject::Destroy(g);
    });
}

NF_LISTED_FIELDS_DEFINE(DestroyByDelay)
