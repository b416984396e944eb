/*
 * Converts points between screen pixels, world units and a rect's local space. The screen-to-local
 * path goes through the world point and then the rect's inverse transform; the hit test and
 * ScreenToLocal build on it. A null camera makes the screen's x and y serve directly as world x
 * and y.
 */
#include "platform/engine/ui/RectTransformUtility.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vec3 world) {
    return cam ? cam->WorldToScreenPoint(world) : world.xy();
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              const Camera* cam, Vec3& world) {
    // The rect's own z is passed on, so the point lands at its depth.
    float z = rect.position().z;
    world = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, z}) : Vec3{screen.x, screen.y, z};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              const Camera* cam, Vec2& local) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
    local = rect.InverseTransformPoint(world.xy());
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* cam) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, cam, local) && rect.rect().Contains(local);
}

Vec2 RectTransformUtility::ScreenToLocal(const RectTransform& rect, Vec2 screen) {
    Vec2 local;
    ScreenPointToLocalPointInRectangle(rect, screen, Canvas::CameraFor(rect.gameObject()), local);
    return local;
}

Vec2 RectTransformUtility::LocalToScreen(const RectTransform& rect, Vec2 local) {
    // World z is given as 0, not the rect's depth.
    return WorldToScreenPoint(Canvas::CameraFor(rect.gameObject()), Vec3(rect.TransformPoint(local), 0));
}

}  // namespace engine
