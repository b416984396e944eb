#include "platform/engine/ui/ScaleToFit.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"

namespace engine {

NF_LISTED_FIELDS_DEFINE(ScaleToFit)

float ScaleToFit::ScaleFor(Vec2 parent, Vec2 size, Vec2 margin) {
    float s = 1.0f;
    if (size.x > 0) s = std::min(s, (parent.x - 2 * margin.x) / size.x);
    if (size.y > 0) s = std::min(s, (parent.y - 2 * margin.y) / size.y);
    return std::max(s, 0.01f);
}

void ScaleToFit::Apply() {
    if (!gameObject()->parent()) return;
    // Its own rect: the parent's when stretched over it, less any strip taken off it (a banner's).
    const Vec2 room = transform().size();
    if (room.x <= 0 || room.y <= 0) return;
    const float s = ScaleFor(room, size, margin);
    Vec3& scale = transform().localScale;
    if (scale.x != s || scale.y != s) scale = {s, s, 1};
}

}  // namespace engine
