#pragma once
// Scale factor of a root canvas. ScaleWithScreenSize blends the width and height
// ratios to the reference resolution in log space:
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so 0 follows the width, 1 the height, 0.5 their geometric mean.
// Changes take effect at the canvas' next refresh (every LateUpdate, or
// Canvas::ForceUpdateCanvases).
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Math.h"

namespace engine {

class CanvasScaler : public FieldsT<CanvasScaler> {
public:
    static constexpr const char* kTypeName = "CanvasScaler";
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("mode", s.uiScaleMode...);
        v("scaleFactor", s.scaleFactor...);
        v("referenceResolution", s.referenceResolution...);
        v("match", s.matchWidthOrHeight...);
        v("referencePixelsPerUnit", s.referencePixelsPerUnit...);
    }

    CanvasScaler() = default;
    NF_LISTED_FIELDS(CanvasScaler);
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

protected:
    void OnEnable() override;
};

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
    static constexpr std::pair<const char*, CanvasScaler::ScaleMode> kNames[] = {
        {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}};
};

}  // namespace engine
