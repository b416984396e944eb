#pragma once
// Which UI graphic lies under a screen point: of the enabled raycast-target graphics
// of active canvases, the one drawn last (topmost), outside subtrees whose CanvasGroup
// blocks no raycasts and inside every enclosing mask.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/PointerEventData.h"

namespace engine {

class Scene;

class GraphicRaycaster {
public:
    static RaycastResult Raycast(Scene& scene, Vec2 screen);
    // Every hit, topmost first.
    static std::vector<RaycastResult> RaycastAll(Scene& scene, Vec2 screen);
};

}  // namespace engine
