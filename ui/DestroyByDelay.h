#pragma once
// Removes its object `destroyDelay` seconds after the object starts (even if it is
// deactivated in between).
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"

class DestroyByDelay : public engine::FieldsT<DestroyByDelay> {
public:
    static constexpr const char* kTypeName = "DestroyByDelay";
    float destroyDelay = 1;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("destroyDelay", s.destroyDelay...);
    }

    DestroyByDelay() = default;
    NF_LISTED_FIELDS(DestroyByDelay);


protected:
    void Start() override;
};
