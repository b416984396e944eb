#pragma once
// The best classic scores of today, this week, this month, this year and ever.
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFloatDialog.h"

class UITipScoreRecord : public engine::ComponentT<UITipScoreRecord, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipScoreRecord";

    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> bestScoreTodayText;
    engine::Ref<engine::Text> bestScoreThisWeekText;
    engine::Ref<engine::Text> bestScoreThisMonthText;
    engine::Ref<engine::Text> bestScoreThisYearText;
    engine::Ref<engine::Text> bestScoreEverText;

    UITipScoreRecord() = default;
    UITipScoreRecord(const UITipScoreRecord& o)
        : ComponentT(o), btnClose(o.btnClose), bestScoreTodayText(o.bestScoreTodayText),
          bestScoreThisWeekText(o.bestScoreThisWeekText), bestScoreThisMonthText(o.bestScoreThisMonthText),
          bestScoreThisYearText(o.bestScoreThisYearText), bestScoreEverText(o.bestScoreEverText) {}

    void CloseOnClick();
    void BackKey() override { CloseOnClick(); }
    // Writes the period bests (moved to today first) and the best ever into the labels.
    void FillRecords();

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
};
