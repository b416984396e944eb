/*
 * Finds the UI graphics under a screen point by running a visitor over the scene with
 * UIRenderer::Walk. The visitor keeps a stack of clip rectangles and records each graphic that
 * passes its tests, in drawing order. RaycastAll reverses that list so the topmost hit comes
 * first, and Raycast takes its head or returns a default result when nothing was hit.
 */
#include "platform/engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UIRenderer.h"

namespace engine {
namespace {

class HitVisitor : public UIVisitor {
public:
    explicit HitVisitor(Vec2 p) : point_(p) {}
    void OnGraphic(Graphic& g, const UIDrawContext& ctx) override {
        if (!g.raycastTarget || !g.isActiveAndEnabled()) return;
        // Clips are in screen space, so they are tested against the unconverted point; one clip
        // that excludes it rejects the graphic.
        for (const Rect& clip : clips_)
            if (!clip.Contains(point_)) return;
        Vec2 local = ctx.localToScreen.Inverse().Apply(point_);
        if (!g.ContainsLocal(local)) return;
        RaycastResult r;
        r.gameObject = g.gameObject();
        r.graphic = &g;
        r.screenPosition = point_;
        r.worldPosition = Vec3(g.transform().TransformPoint(local), g.transform().position().z);
        r.sortingOrder = ctx.canvas ? ctx.canvas->sortingOrder : 0;
        hits.push_back(r);
    }
    void OnPushClip(const Rect& screen) override { clips_.push_back(screen); }
    void OnPopClip() override {
        if (!clips_.empty()) clips_.pop_back();
    }
    std::vector<RaycastResult> hits;  // in drawing order

private:
    Vec2 point_;
    std::vector<Rect> clips_;
};

}  // namespace

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Scene& scene, Vec2 screen) {
    HitVisitor v(screen);
    UIRenderer::Walk(scene, v, true);
    std::reverse(v.hits.begin(), v.hits.end());
    return v.hits;
}

RaycastResult GraphicRaycaster::Raycast(Scene& scene, Vec2 screen) {
    auto all = RaycastAll(scene, screen);
    return all.empty() ? RaycastResult{} : all.front();
}

}  // namespace engine
