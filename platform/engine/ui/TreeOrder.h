#pragma once
// Ordering objects as the tree is drawn: parents before children, siblings first to last.
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

// Sibling indices from the top of the tree down to `obj`; comparing keys
// lexicographically gives the preorder.
inline std::vector<int> TreeOrderKey(const GameObject* obj) {
    std::vector<int> key;
    for (const GameObject* g = obj; g && g->parent(); g = g->parent()) key.push_back(g->GetSiblingIndex());
    return {key.rbegin(), key.rend()};
}

}  // namespace engine
