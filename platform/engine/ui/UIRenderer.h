#pragma once
// Turns the scene's canvases into a DrawList, and walks graphics in the same order for
// the pointer raycaster (last drawn = topmost).
//
// Order: canvases by sorting order (camera canvases, then overlay canvases; equal
// orders in tree order); inside a canvas the tree in sibling order, a parent before
// its children. A nested canvas with overrideSorting is left out of its parent's walk
// and drawn as a canvas of its own order, still clipped by the masks above it. Masks become PushClip/PopClip around their
// children; colours are multiplied by the enclosing CanvasGroup alphas.
#include "platform/engine/DrawList.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

class Scene;

class UIVisitor {
public:
    virtual ~UIVisitor() = default;
    virtual void OnGraphic(Graphic& graphic, const UIDrawContext& ctx) = 0;
    virtual void OnPushClip(const Rect& screen) {}
    virtual void OnPopClip() {}
};

class UIRenderer {
public:
    // Refits the canvases, runs the layouts and appends the frame's UI commands.
    static void Build(Scene& scene, DrawList& out);
    // Visits the enabled graphics of active canvases in drawing order. For raycasts,
    // subtrees under a CanvasGroup that blocks no raycasts are left out, while
    // invisible (alpha 0) ones are kept.
    static void Walk(Scene& scene, UIVisitor& visitor, bool forRaycast);
    // Screen-aligned bounding box of a local rect under `localToScreen`.
    static Rect ScreenBounds(const Affine& localToScreen, const Rect& local);
};

}  // namespace engine
