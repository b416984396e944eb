#pragma once
// Scale factor of a root canvas. ScaleWithScreenSize blends the width and height
// ratios to the reference resolution in log space:
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so 0 follows the width, 1 the height, 0.5 their geometric mean.
// Changes take effect at the canvas' next refresh (every LateUpdate, or
// Canvas::ForceUpdateCanvases).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class CanvasScaler : public ComponentT<CanvasScaler> {
public:
    static constexpr const char* kTypeName = "CanvasScaler";
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

protected:
    void OnEnable() override;
};

}  // namespace engine
