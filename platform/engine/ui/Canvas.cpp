/*
 * Fits root canvases to the screen and resolves which canvas, camera, scale and sorting order
 * apply to an object. Enabled canvases sit in one shared registry, which Active filters and sorts
 * into tree order. On LateUpdate a root canvas refits its transform first and runs the layouts
 * below it second, so that they work from the new size. Nested canvases do neither and take their
 * scale and camera from the topmost enabled canvas.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/TreeOrder.h"
#include "platform/engine/ui/UINodeCache.h"

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
    // Holds plain pointers without owning them, so a canvas has to leave the list before it dies.
    static std::vector<Canvas*> all;
    return all;
}
void Unregister(Canvas* c) {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), c), all.end());
}
Canvas* EnabledCanvasOn(const GameObject* g) {
    for (auto* c : UINodeCache::Of(*g).canvases)
        if (c->enabled()) return c;
    return nullptr;
}
}  // namespace

Canvas::~Canvas() { Unregister(this); }

void Canvas::OnEnable() {
    // Removing first keeps the canvas from being listed twice.
    Unregister(this);
    Registry().push_back(this);
    if (isRootCanvas()) Refresh();
}

void Canvas::OnDisable() { Unregister(this); }

void Canvas::LateUpdate() {
    if (!isRootCanvas()) return;
    Refresh();
    LayoutGroup::UpdateTree(*gameObject());
}

// worldCamera is not among the listed fields, so CopyListedFields alone would lose it.
Canvas::Canvas(const Canvas& o) : FieldsT(o), worldCamera(o.worldCamera) { CopyListedFields(o); }
void Canvas::Load(const nlohmann::json& f, PrefabContext& ctx) { LoadListedFields(f, ctx); }
void Canvas::RemapReferences(const CloneMap& map) { RemapListedFields(map); }
void Canvas::DescribeFields(FieldDescriber& d) const { DescribeListedFields(d); }

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (EnabledCanvasOn(g)) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Keeps overwriting root on the way up, so the topmost enabled canvas wins, not the nearest.
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (Canvas* c = EnabledCanvasOn(g)) root = c;
    return root;
}

Canvas* Canvas::sortingCanvas() {
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        Canvas* c = EnabledCanvasOn(g);
        if (!c) continue;
        // A nested canvas without overrideSorting is passed over and the walk goes on to its
        // ancestors.
        if (c->overrideSorting || c->isRootCanvas()) return c;
    }
    // Reached only when no canvas at or above this object is enabled.
    return this;
}

int Canvas::effectiveSortingOrder() { return sortingCanvas()->sortingOrder; }

float Canvas::effectiveScaleFactor() {
    Canvas* root = rootCanvas();
    // An enabled scaler takes precedence over the canvas' own scaleFactor, which counts only when
    // it is above zero.
    if (auto* scaler = root->gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return root->scaleFactor > 0 ? root->scaleFactor : 1.0f;
}

const Camera* Canvas::camera() {
    Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera ? root->worldCamera : &Camera::main();
}

Affine Canvas::WorldToScreen() {
    const Camera* cam = camera();
    if (!cam) return {};
    float inv = 1.0f / cam->WorldUnitsPerPixel();
    // The offset puts the camera position at mid-screen. With a width of 1080, 0.01 world units
    // per pixel and the camera at x = 2, inv is 100 and the offset 540 - 200 = 340, so world x 2
    // lands on pixel 540.
    return {inv, 0, 0, inv, Screen::width() * 0.5f - cam->position.x * inv,
            Screen::height() * 0.5f - cam->position.y * inv};
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    float s = effectiveScaleFactor();
    Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    RectTransform& t = gameObject()->transform();
    t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
    // The anchors coincide, so sizeDelta is the whole size: a 1080 x 1920 screen at scale 2 gives
    // 540 x 960 canvas units.
    t.sizeDelta = screen / s;

    Vec3 centre;
    float worldScale;
    if (const Camera* cam = camera()) {
        centre = {cam->position.x, cam->position.y, planeDistance};
        // One canvas unit covers s pixels, which the camera turns into world units.
        worldScale = s * cam->WorldUnitsPerPixel();
    } else {
        centre = {screen.x * 0.5f, screen.y * 0.5f, 0};
        worldScale = s;
    }
    // A screen canvas ignores whatever its parent object does.
    Vec2 parentScale{1, 1};
    float parentRotation = 0;
    if (const RectTransform* p = t.parent()) {
        Vec3 ls = p->lossyScale();
        // A zero scale is replaced by 1 to keep the divisions below finite.
        parentScale = {ls.x != 0 ? ls.x : 1, ls.y != 0 ? ls.y : 1};
        parentRotation = p->worldRotationZ();
    }
    // Dividing cancels the parent's scale: a worldScale of 2 under a parent scaled by 4 needs a
    // local scale of 0.5.
    t.localScale = {worldScale / parentScale.x, worldScale / parentScale.y, 1};
    t.rotationZ = -parentRotation;
    t.SetPosition(centre);
}

Canvas* Canvas::Of(const GameObject* obj) {
    for (const GameObject* g = obj; g; g = g->parent())
        if (Canvas* c = EnabledCanvasOn(g)) return c;
    return nullptr;
}

const Camera* Canvas::CameraFor(const GameObject* obj) {
    if (Canvas* c = Of(obj)) return c->camera();
    return &Camera::main();
}

std::vector<Canvas*> Canvas::Active(const Scene* scene) {
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : Registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (scene && c->gameObject()->scene() != scene) continue;
        keyed.emplace_back(TreeOrderKey(c->gameObject()), c);
    }
    // Keys compare element by element; canvases with equal keys stay in registration order.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

void Canvas::ForceUpdateCanvases(Scene* scene) {
    // If there is no current scene either, Active receives null and returns canvases of every
    // scene.
    if (!scene) scene = Scene::Current();
    for (Canvas* c : Active(scene)) {
        if (!c->isRootCanvas()) continue;
        c->Refresh();
        LayoutGroup::UpdateTree(*c->gameObject());
    }
}

}  // namespace engine
