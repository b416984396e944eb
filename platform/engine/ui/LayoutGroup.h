#pragma once
// Base of the automatic layouts: places the active children of its object inside its
// rect (less padding). Layouts run when enabled, every LateUpdate (through the root
// canvas, children's size fitters first) and on Canvas::ForceUpdateCanvases. A
// disabled layout group leaves its children where it last put them.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// [left, right, top, bottom], or one number for all four.
template <>
struct FieldKind<RectOffset> {
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name, RectOffset& member) {
        if (j.is_number()) {
            const float v = j.get<float>();
            member = {v, v, v, v};
        } else if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() && j[2].is_number() &&
                   j[3].is_number()) {
            member = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
        } else {
            ctx.Error(std::string("\"") + name + "\" is not [left, right, top, bottom]");
        }
    }
    static std::string Describe(const RectOffset& r) {
        return nlohmann::json::array({r.left, r.right, r.top, r.bottom}).dump();
    }
};

class LayoutGroup : public FieldsT<LayoutGroup, Component, /*Abstract=*/true>, public ILayoutElement {
public:
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("padding", s.padding...);
        v("childAlignment", s.childAlignment...);
    }

    LayoutGroup() = default;
    NF_LISTED_FIELDS(LayoutGroup);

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
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace engine
