#pragma once
// A surface UI is drawn on. A root canvas (no enabled canvas above it) fits its rect
// transform to the screen: size = screen pixels / scale factor (from its CanvasScaler),
// centred on the screen. In ScreenSpaceCamera mode it sits in the main camera's world
// (so world positions of UI objects are camera world units and the camera converts
// screen points); in ScreenSpaceOverlay mode world units are screen pixels.
//
// Drawing order: canvases are drawn by sorting order (overlay canvases after camera
// ones, ties in tree order). A nested canvas with overrideSorting is drawn on its own at
// its own order (above or below everything else), and masks above it do not clip it.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Math.h"
#include "platform/engine/Screen.h"

namespace engine {

class Scene;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public FieldsT<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";

    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Camera* worldCamera = nullptr;  // ScreenSpaceCamera: null means Camera::main()
    float planeDistance = 100;      // world z of a camera canvas
    int sortingOrder = 0;
    bool overrideSorting = false;   // nested canvases only
    std::string sortingLayerName = "Default";
    float scaleFactor = 1;          // root canvas without a CanvasScaler

    // A copy also keeps the camera code gave the canvas.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("renderMode", s.renderMode...);
        v("planeDistance", s.planeDistance...);
        v("sortingOrder", s.sortingOrder...);
        v("overrideSorting", s.overrideSorting...);
        v("sortingLayer", s.sortingLayerName...);
        v("scaleFactor", s.scaleFactor...);
    }

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The canvas whose order this one is drawn at: itself when root or overriding.
    Canvas* sortingCanvas();
    // Order this canvas' graphics are drawn at (a plain nested canvas uses its parent's).
    int effectiveSortingOrder();
    float effectiveScaleFactor();  // the root's
    // Camera through which this canvas is seen; null for an overlay canvas.
    const Camera* camera();

    // World space <-> screen pixels for this canvas' tree.
    Affine WorldToScreen();
    Affine ScreenToWorld() { return WorldToScreen().Inverse(); }

    // Root canvas: recomputes the scale factor and refits the transform to the screen.
    void Refresh();

    // The canvas `obj` is drawn on (nearest enabled canvas at or above it), or null.
    static Canvas* Of(const GameObject* obj);
    // Camera for screen conversions of `obj`: its canvas' camera, the main camera when
    // the object is on no canvas.
    static const Camera* CameraFor(const GameObject* obj);
    // Refits every root canvas of the scene and runs the automatic layouts, so that
    // positions read right after building or changing a UI tree are current.
    static void ForceUpdateCanvases(Scene* scene = nullptr);
    // Live (enabled, active) canvases of `scene`, in tree order.
    static std::vector<Canvas*> Active(const Scene* scene);

    Canvas() = default;
    NF_LISTED_FIELDS(Canvas);
    ~Canvas() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

// Either the short name or the full one.
template <>
struct EnumNames<RenderMode> {
    static constexpr std::pair<const char*, RenderMode> kNames[] = {
        {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
        {"Overlay", RenderMode::ScreenSpaceOverlay},
        {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
        {"Camera", RenderMode::ScreenSpaceCamera}};
};

}  // namespace engine
