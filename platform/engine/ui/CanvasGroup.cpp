/*
 * Combines the enabled groups at and above an object into one alpha, interactable or raycast
 * value. The results start at 1 or true, so an object without groups is unrestricted.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/UINodeCache.h"

namespace engine {

NF_LISTED_FIELDS_DEFINE(CanvasGroup)

namespace {
// Walks the groups from obj upwards until one ignores its parents.
template <class Fn>
void ForEachGroup(const GameObject* obj, Fn fn) {
    for (const GameObject* g = obj; g; g = g->parent()) {
        for (auto* group : UINodeCache::Of(*g).groups) {
            if (!group->enabled()) continue;
            fn(*group);
            // Leaves both loops, but only after this group has been counted. An ignoring group
            // with alpha 0.5 below one with 0.2 gives 0.5, not 0.1.
            if (group->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* obj) {
    float a = 1;
    ForEachGroup(obj, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* obj) {
    bool on = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* obj) {
    bool on = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
