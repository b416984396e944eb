#include "platform/engine/ui/UIRenderer.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Mask.h"

namespace engine {

namespace {

struct Walker {
    UIVisitor& visitor;
    bool forRaycast;
    Affine worldToScreen;
    Canvas* canvas;

    void Visit(GameObject& obj, const Affine& parentToWorld, float alpha, bool blocks, bool batchRoot) {
        if (!obj.activeSelf() || obj.IsDestroying()) return;
        bool hasMask = false, showMask = true;
        for (auto& c : obj.components()) {
            if (!c->enabled()) continue;
            if (!batchRoot) {
                if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->overrideSorting) return;
            }
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
                if (g->ignoreParentGroups) {
                    alpha = g->alpha;
                    blocks = g->blocksRaycasts;
                } else {
                    alpha *= g->alpha;
                    blocks = blocks && g->blocksRaycasts;
                }
            } else if (auto* m = dynamic_cast<Mask*>(c.get())) {
                hasMask = true;
                showMask = m->showMaskGraphic;
            }
        }
        if (forRaycast && !blocks) return;
        if (!forRaycast && alpha <= 0) return;

        const Affine localToWorld = parentToWorld * obj.transform().LocalToParent();
        UIDrawContext ctx;
        ctx.localToScreen = worldToScreen * localToWorld;
        ctx.alpha = alpha;
        ctx.canvas = canvas;
        ctx.visible = !hasMask || showMask;
        // Graphics can be added while visiting (handlers never run here, but keep it robust).
        for (size_t i = 0; i < obj.components().size(); ++i) {
            Component* c = obj.components()[i].get();
            if (!c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c)) visitor.OnGraphic(*g, ctx);
        }
        if (hasMask) visitor.OnPushClip(UIRenderer::ScreenBounds(ctx.localToScreen, obj.transform().rect()));
        for (size_t i = 0; i < obj.childCount(); ++i) Visit(*obj.GetChild(i), localToWorld, alpha, blocks, false);
        if (hasMask) visitor.OnPopClip();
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
    std::vector<Batch> batches;
    for (Canvas* c : Canvas::Active(&scene)) {
        if (c->isRootCanvas()) c->Refresh();
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        batches.push_back({c, c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay, c->sortingOrder});
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        return a.order < b.order;
    });
    for (const Batch& b : batches) {
        GameObject* obj = b.canvas->gameObject();
        GameObject* parent = obj->parent();
        Affine parentToWorld = parent ? parent->transform().LocalToWorld() : Affine{};
        float alpha = parent ? CanvasGroup::EffectiveAlpha(parent) : 1.0f;
        bool blocks = parent ? CanvasGroup::EffectiveBlocksRaycasts(parent) : true;
        Walker w{visitor, forRaycast, b.canvas->WorldToScreen(), b.canvas};
        w.Visit(*obj, parentToWorld, alpha, blocks, true);
    }
}

void UIRenderer::Build(Scene& scene, DrawList& out) {
    Canvas::ForceUpdateCanvases(&scene);
    DrawVisitor v(out);
    Walk(scene, v, false);
}

}  // namespace engine
