/*
 * Tracks the left-button press and tints the target graphic to match. The pointer handlers set
 * pressed_, and UpdateTint, also run on enable and in LateUpdate, picks the colour, so a change of
 * interactable or of an enclosing CanvasGroup shows without notification.
 */
#include "platform/engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && CanvasGroup::EffectiveInteractable(gameObject());
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // A press begun while not interactable does not count later.
    pressed_ = IsInteractable();
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    pressed_ = false;
    UpdateTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // Puts the tint back to white rather than leaving the last state's colour.
    if (Graphic* g = graphic(); g && transition == Transition::ColorTint) g->SetTint(Color::White());
}

void Selectable::UpdateTint() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = graphic();
    if (!g) return;
    // Disabled outranks pressed, even mid-press.
    g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

NF_LISTED_FIELDS_DEFINE(Selectable)

}  // namespace engine
