#pragma once
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    static constexpr const char* kTypeName = "VerticalLayoutGroup";
    void Load(const nlohmann::json& fields, PrefabContext& ctx) override { LoadLine(fields, ctx); }

protected:
    bool IsVertical() const override { return true; }
};

}  // namespace engine
