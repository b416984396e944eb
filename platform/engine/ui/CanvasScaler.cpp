#include "platform/engine/ui/CanvasScaler.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::Load(const nlohmann::json& f, PrefabContext& ctx) {
    if (auto it = f.find("mode"); it != f.end() && it->is_string()) {
        std::string m = it->get<std::string>();
        if (m == "ConstantPixelSize") uiScaleMode = ScaleMode::ConstantPixelSize;
        else if (m == "ScaleWithScreenSize") uiScaleMode = ScaleMode::ScaleWithScreenSize;
        else ctx.Error("unknown CanvasScaler mode \"" + m + "\"");
    }
    if (auto it = f.find("referenceResolution"); it != f.end()) {
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
            referenceResolution = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        else
            ctx.Error("CanvasScaler referenceResolution is not [w, h]");
    }
    matchWidthOrHeight = Clamp01(f.value("match", matchWidthOrHeight));
    scaleFactor = f.value("scaleFactor", scaleFactor);
    referencePixelsPerUnit = f.value("referencePixelsPerUnit", referencePixelsPerUnit);
}

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float lw = std::log2(w / referenceResolution.x);
    float lh = std::log2(h / referenceResolution.y);
    float m = Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

void CanvasScaler::OnEnable() {
    if (auto* c = gameObject()->GetComponent<Canvas>()) c->Refresh();
}

}  // namespace engine
