#include "ui/UITipScoreRecord.h"

#include <string>

#include "progress/PlayerManager.h"
#include "ui/ScreenFields.h"
#include "ui/ScreenKit.h"

void UITipScoreRecord::Load(const nlohmann::json& f, engine::PrefabContext& ctx) {
    UIDialog::Load(f, ctx);
    ScreenFields::One(f, ctx, "btnClose", btnClose);
    ScreenFields::One(f, ctx, "bestScoreTodayText", bestScoreTodayText);
    ScreenFields::One(f, ctx, "bestScoreThisWeekText", bestScoreThisWeekText);
    ScreenFields::One(f, ctx, "bestScoreThisMonthText", bestScoreThisMonthText);
    ScreenFields::One(f, ctx, "bestScoreThisYearText", bestScoreThisYearText);
    ScreenFields::One(f, ctx, "bestScoreEverText", bestScoreEverText);
}

void UITipScoreRecord::RemapReferences(const engine::CloneMap& map) {
    UIDialog::RemapReferences(map);
    map.Remap(btnClose);
    map.Remap(bestScoreTodayText);
    map.Remap(bestScoreThisWeekText);
    map.Remap(bestScoreThisMonthText);
    map.Remap(bestScoreThisYearText);
    map.Remap(bestScoreEverText);
}

void UITipScoreRecord::Start() {
    ScreenKit::Wire(btnClose, [this] { CloseOnClick(); });
    FillRecords();
}

void UITipScoreRecord::FillRecords() {
    PlayerManager& pm = PlayerManager::Instance();
    const DataPlayerScoreRecord& r = pm.GetPalyerRecord();
    ScreenKit::SetText(bestScoreTodayText, std::to_string(r.bestScoreToday));
    ScreenKit::SetText(bestScoreThisWeekText, std::to_string(r.bestScoreThisWeek));
    ScreenKit::SetText(bestScoreThisMonthText, std::to_string(r.bestScoreThisMonth));
    ScreenKit::SetText(bestScoreThisYearText, std::to_string(r.bestScoreThisYear));
    ScreenKit::SetText(bestScoreEverText, std::to_string(pm.GetPlayerBestScore()));
}

void UITipScoreRecord::CloseOnClick() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    Close(true);
}
