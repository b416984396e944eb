#pragma once
// A rectangle the 2D hit test (Physics2D::OverlapPoint) can find: `size` centred at
// `offset` in the object's local space (canvas units for UI objects), following the
// object's position, rotation and scale. A zero size means the object's rect.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class BoxCollider2D : public ComponentT<BoxCollider2D> {
public:
    static constexpr const char* kTypeName = "BoxCollider2D";
    Vec2 size{0, 0};
    Vec2 offset{0, 0};
    bool isTrigger = false;

    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& o) : ComponentT(o), size(o.size), offset(o.offset), isTrigger(o.isTrigger) {}
    ~BoxCollider2D() override;

    Rect LocalBox() const;
    bool OverlapPoint(Vec2 world) const;

    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
