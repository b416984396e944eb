#include "platform/engine/ui/ContentSizeFitter.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/LayoutElement.h"

namespace engine {

void ContentSizeFitter::Load(const nlohmann::json& f, PrefabContext&) {
    auto mode = [&](const char* key, FitMode& out) {
        if (auto it = f.find(key); it != f.end()) {
            if (it->is_boolean()) out = it->get<bool>() ? FitMode::PreferredSize : FitMode::Unconstrained;
            else if (it->is_string()) out = it->get<std::string>() == "PreferredSize" ? FitMode::PreferredSize
                                                                                     : FitMode::Unconstrained;
        }
    };
    mode("horizontal", horizontalFit);
    mode("vertical", verticalFit);
}

void ContentSizeFitter::SetLayout() {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    Vec2 pref = LayoutElement::PreferredOf(*gameObject());
    RectTransform& t = transform();
    if (horizontalFit == FitMode::PreferredSize) t.SetSizeWithCurrentAnchors(true, pref.x);
    if (verticalFit == FitMode::PreferredSize) t.SetSizeWithCurrentAnchors(false, pref.y);
}

}  // namespace engine
