#pragma once
// Children in one row (horizontal) or one column (vertical), first child first
// (left or top), `spacing` apart. With childControl* the group sets the children's
// sizes (preferred size, plus a share of the free space when force-expanding); without
// it children keep their sizes and force-expanding only spreads their slots.
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

// The rows and columns add nothing of their own: each copies and loads as this base does.
class HorizontalOrVerticalLayoutGroup
    : public FieldsT<HorizontalOrVerticalLayoutGroup, LayoutGroup, /*Abstract=*/true> {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("spacing", s.spacing...);
        v("childForceExpandWidth", s.childForceExpandWidth...);
        v("childForceExpandHeight", s.childForceExpandHeight...);
        v("childControlWidth", s.childControlWidth...);
        v("childControlHeight", s.childControlHeight...);
        v("reverseArrangement", s.reverseArrangement...);
    }

    HorizontalOrVerticalLayoutGroup() = default;
    NF_LISTED_FIELDS(HorizontalOrVerticalLayoutGroup);

    void SetLayout() override;
    Vec2 PreferredSize() const override;

protected:
    virtual bool IsVertical() const = 0;
};

}  // namespace engine
