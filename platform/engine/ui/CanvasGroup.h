#pragma once
// Fades and gates a whole subtree: alpha multiplies every graphic below, interactable
// false makes the controls below ignore the pointer, blocksRaycasts false lets the
// pointer pass through the subtree. Nested groups multiply / combine.
#include "platform/engine/Component.h"

namespace engine {

class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    static constexpr const char* kTypeName = "CanvasGroup";
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // A group that ignores the groups above it.
    bool ignoreParentGroups = false;

    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;

    // Combined state of the groups enclosing `obj` (its own included).
    static float EffectiveAlpha(const GameObject* obj);
    static bool EffectiveInteractable(const GameObject* obj);
    static bool EffectiveBlocksRaycasts(const GameObject* obj);
};

}  // namespace engine
