#pragma once
// Finding objects below a transform by name.
#include <string_view>

#include "platform/engine/GameObject.h"

class TransformHelper {
public:
    // A direct child (or a "a/b" path of direct children) of that name, else the first match
    // of a depth-first walk through the children in order; null when nothing matches.
    static engine::GameObject* FindChild(const engine::GameObject* trans, std::string_view childName);

    // The component T of the object found, or null.
    template <class T>
    static T* FindChild(const engine::GameObject* trans, std::string_view childName) {
        engine::GameObject* g = FindChild(trans, childName);
        return g ? g->GetComponent<T>() : nullptr;
    }
};
