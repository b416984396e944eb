#pragma once
// Removes its object `destroyDelay` seconds after the object starts (even if it is
// deactivated in between).
#include "platform/engine/Component.h"

class DestroyByDelay : public engine::ComponentT<DestroyByDelay> {
public:
    static constexpr const char* kTypeName = "DestroyByDelay";
    float destroyDelay = 1;

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;

protected:
    void Start() override;
};
