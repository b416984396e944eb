/*
 * Walks a scene's canvases in drawing order and reports graphics and clip rects to a visitor,
 * either for drawing or for finding what a touch hits. Walk collects and sorts the canvases into
 * batches, then sends a Walker down each one, handing transform, rect, alpha and touch blocking
 * from parent to child. Build is the drawing case: it updates the canvases first, then walks with
 * a visitor that appends draw commands.
 */
#include "platform/engine/ui/UIRenderer.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/UINodeCache.h"

namespace engine {

namespace {

// Local geometry of a rect transform from its parent's rect, computed top-down during
// the walk instead of climbing to the root for every object (same rules as RectTransform).
struct Local {
    // In the object's own space, where the pivot is the origin.
    Rect rect;
    Affine toParent;
};
Local Geometry(const RectTransform& t, const Rect& parentRect) {
    Vec2 ps = parentRect.Size();
    // With a parent 200 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 180; a pivot of
    // 0.5 then puts the left edge at -90.
    Vec2 size = ps * (t.anchorMax - t.anchorMin) + t.sizeDelta;
    Rect rect{-t.pivot.x * size.x, -t.pivot.y * size.y, size.x, size.y};
    Vec2 anchor = t.anchorMin + (t.anchorMax - t.anchorMin) * t.pivot;
    Vec2 pos = parentRect.Min() + ps * anchor + t.anchoredPosition;
    return {rect, Affine::TRS(pos, t.rotationZ, {t.localScale.x, t.localScale.y})};
}

// Holds what is constant for one batch. What changes on the way down is passed as arguments, so
// one child's groups cannot affect its siblings.
struct Walker {
    UIVisitor& visitor;
    bool forRaycast;
    Affine worldToScreen;
    Canvas* canvas;

    void Visit(GameObject& obj, const Affine& parentToWorld, const Rect& parentRect, float alpha, bool blocks,
               bool batchRoot) {
        if (!obj.activeSelf() || obj.IsDestroying()) return;
        const UINode& node = UINodeCache::Of(obj);
        // The batch's own canvas is exempt, or a lifted canvas would skip itself and never be
        // drawn.
        if (!batchRoot) {
            for (Canvas* cv : node.canvases)
                if (cv->enabled() && cv->overrideSorting) return;  // drawn as a canvas of its own
        }
        // Alphas multiply: 0.5 inside 0.5 gives 0.25, while a group ignoring its parents starts
        // again from its own value.
        for (CanvasGroup* g : node.groups) {
            if (!g->enabled()) continue;
            if (g->ignoreParentGroups) {
                alpha = g->alpha;
                blocks = g->blocksRaycasts;
            } else {
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
            }
        }
        // The two walks prune differently: a fully transparent object can still take touches, and
        // one that does not block touches is still drawn.
        if (forRaycast && !blocks) return;
        if (!forRaycast && alpha <= 0) return;
        Mask* mask = node.mask && node.mask->enabled() ? node.mask : nullptr;

        const Local local = Geometry(obj.transform(), parentRect);
        const Affine localToWorld = parentToWorld * local.toParent;
        if (!node.graphics.empty() || mask) {
            UIDrawContext ctx;
            ctx.localToScreen = worldToScreen * localToWorld;
            ctx.rect = local.rect;
            ctx.alpha = alpha;
            ctx.canvas = canvas;
            // A mask with its graphic hidden is still reported, marked invisible, so the visitor
            // decides what to do with it.
            ctx.visible = !mask || mask->showMaskGraphic;
            // The node entry may be rebuilt by a visitor adding components; copy the list.
            const std::vector<Graphic*> graphics = node.graphics;
            for (Graphic* g : graphics)
                if (g->enabled()) visitor.OnGraphic(*g, ctx);
            // Pushed after the object's own graphics, so the mask clips its children but not
            // itself.
            if (mask) visitor.OnPushClip(UIRenderer::ScreenBounds(ctx.localToScreen, local.rect));
        }
        for (size_t i = 0; i < obj.childCount(); ++i)
            Visit(*obj.GetChild(i), localToWorld, local.rect, alpha, blocks, false);
        // No return lies between the push and this pop, so the clips stay balanced for the
        // visitor.
        if (mask) visitor.OnPopClip();
    }
};

struct Batch {
    Canvas* canvas;
    bool overlay;
    int order;
};

class DrawVisitor : public UIVisitor {
public:
    explicit DrawVisitor(DrawList& out) : out_(out) {}
    void OnGraphic(Graphic& g, const UIDrawContext& ctx) override {
        if (ctx.visible) g.Draw(out_, ctx);
    }
    void OnPushClip(const Rect& screen) override {
        DrawCommand cmd;
        cmd.kind = DrawCommand::PushClip;
        cmd.clip = screen;
        out_.commands.push_back(std::move(cmd));
    }
    void OnPopClip() override {
        DrawCommand cmd;
        cmd.kind = DrawCommand::PopClip;
        out_.commands.push_back(std::move(cmd));
    }

private:
    DrawList& out_;
};

}  // namespace

// Gives the upright box around the transformed rect: a 10 by 10 square turned by 45 degrees yields
// about 14.1 by 14.1. A rotated mask therefore clips to this larger box.
Rect UIRenderer::ScreenBounds(const Affine& m, const Rect& r) {
    const Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
                         m.Apply({r.x + r.width, r.y})};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void UIRenderer::Walk(Scene& scene, UIVisitor& visitor, bool forRaycast) {
    // Comes before the first cache lookup, because node references are valid just until the next
    // call.
    UINodeCache::NextPass();
    std::vector<Batch> batches;
    for (Canvas* c : Canvas::Active(&scene)) {
        if (c->isRootCanvas()) c->Refresh();
        // A nested canvas without its own sorting is reached through the walk of the canvas above
        // it.
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        // Overlay or not is decided by the root canvas, the order by the canvas itself.
        batches.push_back({c, c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay, c->sortingOrder});
    }
    // Overlay canvases come last and so end up on top: a camera canvas of order 10 is drawn before
    // an overlay one of order 0. The stable sort keeps the collected order for ties.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        return a.order < b.order;
    });
    for (const Batch& b : batches) {
        GameObject* obj = b.canvas->gameObject();
        GameObject* parent = obj->parent();
        // A batch may start deep in the tree, so what the walk would have inherited is worked out
        // here. It is taken from the parent, as Visit applies the object's own transform and
        // groups; starting from the object would count them twice.
        Affine parentToWorld = parent ? parent->transform().LocalToWorld() : Affine{};
        Rect parentRect = parent ? parent->transform().rect() : Rect{};
        float alpha = parent ? CanvasGroup::EffectiveAlpha(parent) : 1.0f;
        bool blocks = parent ? CanvasGroup::EffectiveBlocksRaycasts(parent) : true;
        Walker w{visitor, forRaycast, b.canvas->WorldToScreen(), b.canvas};
        // A lifted canvas is still inside the masks above it (a piece scrolled out of a shelf):
        // its batch starts with their clips, outermost first, so it neither draws nor takes
        // touches outside them.
        std::vector<Rect> clips;
        for (GameObject* a = b.canvas->isRootCanvas() ? nullptr : parent; a; a = a->parent()) {
            const UINode& node = UINodeCache::Of(*a);
            if (node.mask && node.mask->enabled())
                clips.push_back(ScreenBounds(w.worldToScreen * a->transform().LocalToWorld(), a->transform().rect()));
        }
        // Gathered from the inside out, hence the reversed loop.
        for (auto it = clips.rbegin(); it != clips.rend(); ++it) visitor.OnPushClip(*it);
        w.Visit(*obj, parentToWorld, parentRect, alpha, blocks, true);
        for (size_t i = 0; i < clips.size(); ++i) visitor.OnPopClip();
    }
}

void UIRenderer::Build(Scene& scene, DrawList& out) {
    // The walk reads the transforms as they stand, so the canvases have to be updated before it.
    Canvas::ForceUpdateCanvases(&scene);
    DrawVisitor v(out);
    Walk(scene, v, false);
}

}  // namespace engine
