#pragma once
// Children in one row (horizontal) or one column (vertical), first child first
// (left or top), `spacing` apart. With childControl* the group sets the children's
// sizes (preferred size, plus a share of the free space when force-expanding); without
// it children keep their sizes and force-expanding only spreads their slots.
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    void SetLayout() override;
    Vec2 PreferredSize() const override;

protected:
    virtual bool IsVertical() const = 0;
    void LoadLine(const nlohmann::json& fields, PrefabContext& ctx);
};

}  // namespace engine
