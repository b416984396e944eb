#pragma once
// Children are drawn, and can be hit by the pointer, only inside this object's rect
// (its screen-aligned bounding box). The object's own graphic is drawn when
// showMaskGraphic is on; it is a raycast target either way.
#include "platform/engine/Component.h"

namespace engine {

class Mask : public ComponentT<Mask> {
public:
    static constexpr const char* kTypeName = "Mask";
    bool showMaskGraphic = true;
    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;
};

}  // namespace engine
