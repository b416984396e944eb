/*
 * Fills a dialog with the player's best scores and closes it on request; the four period bests
 * come from one player record, the best ever from a separate PlayerManager call.
 */
#include "ui/UITipScoreRecord.h"

#include <string>

#include "progress/PlayerManager.h"
#include "ui/ScreenKit.h"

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
    // The button and the back key both end here; a second press during the closing must not replay
    // the sound or call Close again.
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    Close(true);
}

NF_LISTED_FIELDS_DEFINE(UITipScoreRecord)
