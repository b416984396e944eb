/*
 * Computes a canvas' scale factor from the screen size and refits the canvas as soon as the scaler
 * is enabled.
 */
#include "platform/engine/ui/CanvasScaler.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {

NF_LISTED_FIELDS_DEFINE_BUT_LOAD(CanvasScaler)

void CanvasScaler::Load(const nlohmann::json& f, PrefabContext& ctx) {
    LoadListedFields(f, ctx);
    matchWidthOrHeight = Clamp01(matchWidthOrHeight);
}

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // The logarithms below need positive ratios.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float lw = std::log2(w / referenceResolution.x);
    float lh = std::log2(h / referenceResolution.y);
    float m = Clamp01(matchWidthOrHeight);
    // A 2160 x 1920 screen against 1080 x 1920 gives lw = 1 and lh = 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

void CanvasScaler::OnEnable() {
    if (auto* c = gameObject()->GetComponent<Canvas>()) c->Refresh();
}

}  // namespace engine
