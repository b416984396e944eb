#pragma once
// A rectangle the 2D hit test (Physics2D::OverlapPoint) can find: `size` centred at
// `offset` in the object's local space (canvas units for UI objects), following the
// object's position, rotation and scale. A zero size means the object's rect.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Math.h"

namespace engine {

class BoxCollider2D : public FieldsT<BoxCollider2D> {
public:
    static constexpr const char* kTypeName = "BoxCollider2D";
    Vec2 size{0, 0};
    Vec2 offset{0, 0};
    bool isTrigger = false;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("size", s.size...);
        v("offset", s.offset...);
        v("isTrigger", s.isTrigger...);
    }

    BoxCollider2D() = default;
    NF_LISTED_FIELDS(BoxCollider2D);
    ~BoxCollider2D() override;

    Rect LocalBox() const;
    bool OverlapPoint(Vec2 world) const;


protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
