#pragma once
// A click target: onClick runs when a press and release land on it without a drag,
// while it is interactable.
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class Button : public FieldsT<Button, Selectable>, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Button";
    UIEvent<> onClick;

    // A copy keeps the control's settings but not the listeners, which capture the original.
    template <class V, class... S>
    static void Fields(V&&, S&...) {}

    Button() = default;
    NF_LISTED_FIELDS(Button);

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
