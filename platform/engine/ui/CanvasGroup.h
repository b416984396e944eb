#pragma once
// Fades and gates a whole subtree: alpha multiplies every graphic below, interactable
// false makes the controls below ignore the pointer, blocksRaycasts false lets the
// pointer pass through the subtree. Nested groups multiply / combine.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"

namespace engine {

class CanvasGroup : public FieldsT<CanvasGroup> {
public:
    static constexpr const char* kTypeName = "CanvasGroup";
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // A group that ignores the groups above it.
    bool ignoreParentGroups = false;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("alpha", s.alpha...);
        v("interactable", s.interactable...);
        v("blocksRaycasts", s.blocksRaycasts...);
        v("ignoreParentGroups", s.ignoreParentGroups...);
    }

    CanvasGroup() = default;
    NF_LISTED_FIELDS(CanvasGroup);

    // Combined state of the groups enclosing `obj` (its own included).
    static float EffectiveAlpha(const GameObject* obj);
    static bool EffectiveInteractable(const GameObject* obj);
    static bool EffectiveBlocksRaycasts(const GameObject* obj);
};

}  // namespace engine
