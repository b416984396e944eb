#pragma once
// Children are drawn, and can be hit by the pointer, only inside this object's rect
// (its screen-aligned bounding box). The object's own graphic is drawn when
// showMaskGraphic is on; it is a raycast target either way.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"

namespace engine {

class Mask : public FieldsT<Mask> {
public:
    static constexpr const char* kTypeName = "Mask";
    bool showMaskGraphic = true;
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("showMaskGraphic", s.showMaskGraphic...);
    }

    Mask() = default;
    NF_LISTED_FIELDS(Mask);
};

}  // namespace engine
