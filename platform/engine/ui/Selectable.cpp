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
    if (Graphic* g = graphic(); g && transition == Transition::ColorTint) g->SetTint(Color::White());
}

void Selectable::UpdateTint() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = graphic();
    if (!g) return;
    g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::LoadSelectable(const nlohmann::json& f, PrefabContext& ctx) {
    interactable = f.value("interactable", interactable);
    if (auto it = f.find("transition"); it != f.end() && it->is_string())
        transition = it->get<std::string>() == "None" ? Transition::None : Transition::ColorTint;
    auto color = [&](const char* key, Color& out) {
        if (auto it = f.find(key); it != f.end()) {
            if (!it->is_string() || !Color::FromHtml(it->get<std::string>().c_str(), out))
                ctx.Error(std::string(TypeName()) + " " + key + " " + it->dump() + " is not a colour");
        }
    };
    color("normalColor", normalColor);
    color("pressedColor", pressedColor);
    color("disabledColor", disabledColor);
    if (auto it = f.find("targetGraphic"); it != f.end()) ctx.Bind(targetGraphic, *it);
}

}  // namespace engine
