#pragma once
// The best classic scores of today, this week, this month, this year and ever.
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFloatDialog.h"

class UITipScoreRecord : public engine::FieldsT<UITipScoreRecord, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipScoreRecord";

    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> bestScoreTodayText;
    engine::Ref<engine::Text> bestScoreThisWeekText;
    engine::Ref<engine::Text> bestScoreThisMonthText;
    engine::Ref<engine::Text> bestScoreThisYearText;
    engine::Ref<engine::Text> bestScoreEverText;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("btnClose", s.btnClose...);
        v("bestScoreTodayText", s.bestScoreTodayText...);
        v("bestScoreThisWeekText", s.bestScoreThisWeekText...);
        v("bestScoreThisMonthText", s.bestScoreThisMonthText...);
        v("bestScoreThisYearText", s.bestScoreThisYearText...);
        v("bestScoreEverText", s.bestScoreEverText...);
    }

    UITipScoreRecord() = default;
    NF_LISTED_FIELDS(UITipScoreRecord);

    void CloseOnClick();
    void BackKey() override { CloseOnClick(); }
    // Writes the period bests (moved to today first) and the best ever into the labels.
    void FillRecords();

protected:
    void Start() override;
};
