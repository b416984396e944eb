/*
 * Turns a left click into onClick while the button is active and interactable.
 */
#include "platform/engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

NF_LISTED_FIELDS_DEFINE(Button)

}  // namespace engine
