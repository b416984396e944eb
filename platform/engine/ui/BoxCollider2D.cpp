/*
 * Keeps a collider registered with Physics2D while it is enabled and tests world points against
 * its box.
 */
#include "platform/engine/ui/BoxCollider2D.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Physics2D.h"

namespace engine {

BoxCollider2D::~BoxCollider2D() { Physics2D::Unregister(this); }
void BoxCollider2D::OnEnable() { Physics2D::Register(this); }
void BoxCollider2D::OnDisable() { Physics2D::Unregister(this); }

Rect BoxCollider2D::LocalBox() const {
    // Only when both components are zero does the object's own rect apply, and offset then shifts
    // that rect instead of placing a centre.
    if (size.x == 0 && size.y == 0) {
        Rect r = transform().rect();
        return {r.x + offset.x, r.y + offset.y, r.width, r.height};
    }
    return {offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y};
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    if (!isActiveAndEnabled()) return false;
    return LocalBox().Contains(transform().InverseTransformPoint(world));
}

NF_LISTED_FIELDS_DEFINE(BoxCollider2D)

}  // namespace engine
