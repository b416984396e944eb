#pragma once
// Delivering an event to the components of an object that implement a handler
// interface H. Only active, enabled components receive events.
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const GameObject* obj) {
        if (!obj || !obj->activeInHierarchy()) return false;
        for (auto& c : obj->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }

    // The object itself or its nearest parent that can handle H; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* obj) {
        for (GameObject* g = obj; g; g = g->parent())
            if (CanHandle<H>(g)) return g;
        return nullptr;
    }

    // Calls fn(handler) on each handling component of obj; true when there was one.
    template <class H, class Fn>
    static bool Execute(GameObject* obj, Fn&& fn) {
        if (!obj || !obj->activeInHierarchy()) return false;
        // Handlers may add or remove components; work on a snapshot.
        std::vector<Ref<Component>> targets;
        for (auto& c : obj->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
        for (auto& r : targets)
            if (Component* c = r.Get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
        return !targets.empty();
    }

    // Execute on the first object from obj upwards that handles H; returns that object.
    template <class H, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* obj, Fn&& fn) {
        GameObject* target = GetEventHandler<H>(obj);
        if (target) Execute<H>(target, fn);
        return target;
    }
};

}  // namespace engine
