#pragma once
// Base of every drawable UI component (Image, Text): a colour, and whether the pointer
// can hit it. The UIRenderer asks each graphic to append its draw commands; the
// EventSystem raycasts the ones with raycastTarget set.
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Math.h"

namespace engine {

struct DrawList;
class PrefabContext;
class Canvas;

// Geometry the renderer hands to a graphic: local rect -> screen pixels.
struct UIDrawContext {
    Affine localToScreen;  // the graphic's local space (RectTransform units) to screen pixels
    Rect rect;             // the object's rect in its local space (as RectTransform::rect())
    float alpha = 1;       // product of the enclosing CanvasGroup alphas
    Canvas* canvas = nullptr;  // the canvas whose order this graphic is drawn at
    bool visible = true;   // false for a Mask's own graphic with showMaskGraphic off
};

class Graphic : public FieldsT<Graphic, Component, /*Abstract=*/true> {
public:
    // "alpha" after "color" sets the colour's alpha alone.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("color", s.color_...);
        v("alpha", s.color_.a...);
        v("raycastTarget", s.raycastTarget...);
    }

    Graphic() = default;
    NF_LISTED_FIELDS(Graphic);

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // Whether the pointer can hit this graphic (and so block what lies below it).
    bool raycastTarget = true;

    // A second colour multiplied in at drawing, owned by controls (a button's press
    // tint) so that they never fight with code or tweens that set `color`.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // Appends this graphic's commands. Called only for active, enabled graphics.
    virtual void Draw(DrawList& out, const UIDrawContext& ctx) const {}
    // Hit test in the graphic's local space; the default is its rectangle.
    virtual bool ContainsLocal(Vec2 local) const;

protected:
    // Reads "color" and "raycastTarget"; derived Load() calls this first.
    Color color_ = Color::White();
    Color tint_ = Color::White();
};

inline Color Tinted(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
