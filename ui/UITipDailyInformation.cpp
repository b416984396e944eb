/*
 * Fills a day's card from the player's saved results and leads from it back to the daily screen,
 * either starting a challenge or refreshing what is shown. SetLevelIndex has to come before
 * showing, since BeforeShow reads the date. Both ways out store a callback first and then call
 * Close, which runs the closing sequence.
 */
#include "ui/UITipDailyInformation.h"

#include "levels/UIDailyChallenge.h"
#include "platform/engine/Localization.h"
#include "progress/DataConfig.h"
#include "progress/PlayerManager.h"
#include "services/ServiceHub.h"
#include "levels/CalendarManager.h"
#include "ui/ScreenKit.h"
#include "ui/UIControlStandIn.h"

namespace {
// Null when there is no daily view or it is of another class; callers then skip their call.
UIDailyChallenge* DailyScreen(UIControlStandIn& control) {
    return dynamic_cast<UIDailyChallenge*>(control.GetUIDailyChallenge());
}
}  // namespace

void UITipDailyInformation::BeforeShow() {
    PlayerManager& pm = PlayerManager::Instance();
    // Index 0 is the score challenge, 1 collect, 2 clear: the mode ids 1, 2, 3.
    for (int i = 0; i < 3; ++i) {
        const int mode = DataConfig::Id_ScoreMode + i;
        const bool won = pm.GetDailyModeFinishTimes(date.Year(), date.Month(), date.Day(), mode) > 0;
        // The size checks let a layout carry fewer than three entries in any of these lists.
        if (size_t(i) < btnsUndone.size())
            if (engine::GameObject* g = btnsUndone[size_t(i)].Get()) g->SetActive(!won);
        if (size_t(i) < btnsDone.size())
            if (engine::GameObject* g = btnsDone[size_t(i)].Get()) g->SetActive(won);
        // A challenge already won gets no play handler here.
        if (!won && size_t(i) < btnsPlay.size()) ScreenKit::Wire(btnsPlay[size_t(i)], [this, mode] { OnBtnPlay(mode); });
    }
    ScreenKit::SetText(textCoin, std::to_string(pm.GetPlayerCoins()));
    std::string month = CalendarManager::IntToMonthString(date.Month());
    // The translation key needs capitals: a month string "May" gives PUBLIC_TEXT_MAY. The cast
    // matters because toupper is undefined for negative char values.
    for (char& c : month) c = char(std::toupper(static_cast<unsigned char>(c)));
    ScreenKit::SetText(textDate, std::to_string(date.Day()) + " " + engine::Localization::Translate("PUBLIC_TEXT_" + month));
    ScreenKit::Wire(closeBtn, [this] { OnBtnClose(); });
}

void UITipDailyInformation::OnBtnPlay(int modeId) {
    if (IsClosing()) return;
    ScreenKit::Click();
    Services().ads->ShowInterstitial();
    const int level = levelIndex;
    // Captures the control and plain numbers, not the card, so it does not depend on the card's
    // fields when it runs.
    beforeCloseCallback = [ctl = &Control(), modeId, level] {
        if (UIDailyChallenge* daily = DailyScreen(*ctl)) daily->OnBtnPlayChallengeLevel(modeId, level);
    };
    Close(true);
}

void UITipDailyInformation::OnBtnClose() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    // Has to be set before Close, which may lead straight into the closing steps.
    afterCloseCallback = [ctl = &Control()] {
        if (UIDailyChallenge* daily = DailyScreen(*ctl)) daily->RefreshShown(false);
    };
    Close(true);
}

NF_LISTED_FIELDS_DEFINE(UITipDailyInformation)
