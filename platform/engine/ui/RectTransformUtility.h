#pragma once
// Screen <-> world <-> local conversions for rect transforms. `cam` is the camera the
// rect is seen through (Canvas::CameraFor(obj)); null means screen pixels are world
// units (overlay canvases).
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"

namespace engine {

class RectTransformUtility {
public:
    static Vec2 WorldToScreenPoint(const Camera* cam, Vec3 world);
    // The world point under `screen` at the rect's depth. Always true in this 2D world.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* cam,
                                                   Vec3& world);
    // The point under `screen` in the rect's local space (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* cam,
                                                   Vec2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* cam);

    // Same, with the camera of the rect's own canvas.
    static Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screen);
    static Vec2 LocalToScreen(const RectTransform& rect, Vec2 local);
};

}  // namespace engine
