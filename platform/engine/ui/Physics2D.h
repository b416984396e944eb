#pragma once
// Point hit tests against the enabled BoxCollider2Ds of active objects. Layer masks
// select by the object's layer: bit n stands for layer n (layer 9 <-> mask 512).
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class BoxCollider2D;

class Physics2D {
public:
    static constexpr int kAllLayers = -1;

    // The collider under a world point, or null. When several overlap, the one latest
    // in tree order (drawn last, so on top) wins.
    static BoxCollider2D* OverlapPoint(Vec2 world, int layerMask = kAllLayers);
    // Every collider under the point, topmost first.
    static std::vector<BoxCollider2D*> OverlapPointAll(Vec2 world, int layerMask = kAllLayers);

    // Bookkeeping of the colliders (BoxCollider2D only).
    static void Register(BoxCollider2D* c);
    static void Unregister(BoxCollider2D* c);
};

}  // namespace engine
