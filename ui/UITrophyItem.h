#pragma once
// One month of the trophy display: the month's trophy over its base and the month's name;
// full colour once the month's daily challenges were all won, grey before.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class UITrophyItem : public engine::FieldsT<UITrophyItem> {
public:
    static constexpr const char* kTypeName = "UITrophyItem";
    static constexpr const char* kIconPrefix = "img_trophy_medium_";

    int trophyId = 0;  // the month, 1 to 12
    engine::Ref<engine::Image> trophyIcon;
    engine::Ref<engine::Image> trophyBottomIcon;
    engine::Ref<engine::Text> textMonth;
    // The October and November pictures may be drawn smaller than the others; this
    // evens them out. 1.5 when built; a template whose art is even sets 1.
    float smallMonthScale = 1.5f;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("trophyIcon", s.trophyIcon...);
        v("trophyBottomIcon", s.trophyBottomIcon...);
        v("textMonth", s.textMonth...);
        v("smallMonthScale", s.smallMonthScale...);
    }

    UITrophyItem() = default;
    NF_LISTED_FIELDS(UITrophyItem);

    // `currentMonth` greys the names of the months still to come.
    void Init(int trophyId, int currentMonth);
    void GetSuccess(bool success);

    // "PUBLIC_TEXT_" + the month's English name in capitals; empty outside 1..12.
    static std::string MonthTerm(int month);
};
