#pragma once
// A click target: onClick runs when a press and release land on it without a drag,
// while it is interactable.
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class Button : public ComponentT<Button, Selectable>, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Button";
    UIEvent<> onClick;

    Button() = default;
    // A copy keeps its settings but not the listeners, which capture the original.
    Button(const Button& o) : ComponentT(o) {}

    void OnPointerClick(PointerEventData& eventData) override;
    void Load(const nlohmann::json& fields, PrefabContext& ctx) override { LoadSelectable(fields, ctx); }
};

}  // namespace engine
