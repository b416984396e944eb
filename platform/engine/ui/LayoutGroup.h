#pragma once
// Base of the automatic layouts: places the active children of its object inside its
// rect (less padding). Layouts run when enabled, every LateUpdate (through the root
// canvas, children's size fitters first) and on Canvas::ForceUpdateCanvases. A
// disabled layout group leaves its children where it last put them.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/LayoutElement.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() = 0;
    // Children that take part: active, not ignoring layout, in sibling order.
    std::vector<GameObject*> LayoutChildren() const;

    // Runs the enabled size fitters (deepest first) and layout groups (outermost first)
    // of the active tree under `root`.
    static void UpdateTree(GameObject& root);

    // Fractions of the surplus space that go before the children, for an alignment:
    // x from the left, y from the top.
    static float AlignX(TextAnchor a);
    static float AlignY(TextAnchor a);
    // Puts a child's top-left corner at (x, y) measured right and down from the parent's
    // top-left corner, with the given size (only when sized).
    static void PlaceChild(GameObject& child, float x, float y, Vec2 size, bool setWidth, bool setHeight);

protected:
    void LoadLayout(const nlohmann::json& fields, PrefabContext& ctx);
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace engine
