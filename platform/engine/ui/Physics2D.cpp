/*
 * Answers point queries by testing a process-wide list of colliders. Colliders enter and leave it
 * through Register and Unregister; a query filters the list by layer, tests the point, then orders
 * several hits topmost first.
 */
#include "platform/engine/ui/Physics2D.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/BoxCollider2D.h"
#include "platform/engine/ui/TreeOrder.h"

namespace engine {
namespace {
std::vector<BoxCollider2D*>& Registry() {
    static std::vector<BoxCollider2D*> all;
    return all;
}
bool InMask(const GameObject* g, int mask) {
    // Layers outside 0..31 match no mask, which also keeps the shift defined; mask 512 admits only
    // layer 9.
    return g->layer >= 0 && g->layer < 32 && ((static_cast<unsigned>(mask) >> g->layer) & 1u);
}
}  // namespace

void Physics2D::Register(BoxCollider2D* c) {
    auto& all = Registry();
    // Registering twice has no effect, so a query does not report a collider twice.
    if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
}

void Physics2D::Unregister(BoxCollider2D* c) {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), c), all.end());
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vec2 world, int layerMask) {
    std::vector<BoxCollider2D*> hits;
    for (BoxCollider2D* c : Registry()) {
        GameObject* g = c->gameObject();
        if (!g || g->IsDestroying() || !InMask(g, layerMask)) continue;
        if (c->OverlapPoint(world)) hits.push_back(c);
    }
    if (hits.size() > 1) {
        std::vector<std::pair<std::vector<int>, BoxCollider2D*>> keyed;
        for (auto* c : hits) keyed.emplace_back(TreeOrderKey(c->gameObject()), c);
        // Keys compare element by element, larger first; equal keys keep registration order.
        std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) hits[i] = keyed[i].second;
    }
    return hits;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world, int layerMask) {
    auto hits = OverlapPointAll(world, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
