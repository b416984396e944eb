#pragma once
// Scales its object uniformly so that content laid out for `size` (canvas units, centred on the
// object's pivot) fits inside its own rect (stretched over the parent, less any strip a banner
// takes) less `margin` on each side; never above its designed scale of one. A board made for 9:16 then stays whole on a 20:9 phone, whatever
// the canvas scaler matches.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Math.h"

namespace engine {

class ScaleToFit : public FieldsT<ScaleToFit> {
public:
    static constexpr const char* kTypeName = "ScaleToFit";
    Vec2 size{0, 0};
    Vec2 margin{0, 0};

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("size", s.size...);
        v("margin", s.margin...);
    }

    ScaleToFit() = default;
    NF_LISTED_FIELDS(ScaleToFit);
    // The scale for a parent rect of that size: min(1, room / size) per axis, room = parent - 2 * margin.
    static float ScaleFor(Vec2 parent, Vec2 size, Vec2 margin);
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

}  // namespace engine
