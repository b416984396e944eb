/*
 * Offers one day's three modes and starts the chosen one. SetDate has to come before Show, because
 * Show runs Init, which reads the date for the wins, the month's bar, the buttons and the header.
 * Init refreshes all of that on every Show but connects the buttons once. A button press stores
 * what comes next in afterCloseCallback and then closes the tip, so the round, home or another
 * dialog opens after it is gone.
 */
#include "levels/UITipChallengeMode.h"

#include <cctype>
#include <string>

#include "levels/CalendarManager.h"
#include "levels/LevelManager.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "progress/DataConfig.h"
#include "progress/PlayerManager.h"
#include "progress/RewardManager.h"
#include "services/ServiceHub.h"
#include "ui/Localize.h"
#include "ui/ScreenKit.h"
#include "ui/TransformHelper.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"

namespace {
constexpr int kModes[] = {DataConfig::Id_ScoreMode, DataConfig::Id_CollectMode, DataConfig::Id_ClearMode};
}

void UITipChallengeMode::SetDate(const DateTime& day) {
    date = day.Date();
    dailyLevelIndex = LevelManager::Instance().GetLevelIndex(date);
}

void UITipChallengeMode::Show(bool playAnim) {
    UIFloatDialog::Show(playAnim);
    Init();
}

// Gives null for an unknown mode or an unset button, so callers test the result before using it.
engine::Button* UITipChallengeMode::PlayButton(int modeId) const {
    switch (modeId) {
        case DataConfig::Id_ScoreMode: return playScoreBtn.Get();
        case DataConfig::Id_CollectMode: return playCollectBtn.Get();
        case DataConfig::Id_ClearMode: return playClearBtn.Get();
        default: return nullptr;
    }
}

bool UITipChallengeMode::IsModeWon(int modeId) const {
    return PlayerManager::Instance().GetDailyModeFinishTimes(date.Year(), date.Month(), date.Day(), modeId) > 0;
}

void UITipChallengeMode::UpdateCompletedDailyCount() {
    completedDailyCount = PlayerManager::Instance().GetDailyCompletedCount(date.Year(), date.Month(), date.Day());
}

void UITipChallengeMode::Init() {
    PlayerManager& pm = PlayerManager::Instance();
    UpdateCompletedDailyCount();
    // The month's bar: modes won on days 1 to this day, out of three a day.
    if (engine::GameObject* bar = dailyProgressBar.Get()) {
        if (bar->parent()) maxBarWidth = bar->parent()->transform().size().x;
        const int won = pm.GetMonthlyCompletedCount(date.Year(), date.Month(), date.Day());
        const int days = DateTime::DaysInMonth(date.Year(), date.Month());
        engine::Vec2 size = bar->transform().sizeDelta;
        // With 30 wins in a month of 30 days the share is 30 / 90, so a parent 300 wide gives a
        // bar of 100. The test on days avoids a division by zero.
        size.x = days > 0 ? maxBarWidth * float(won) / float(days * 3) : 0.f;
        bar->transform().sizeDelta = size;
    }
    std::vector<engine::Text*> medals;
    for (const auto& t : medalProgressText) medals.push_back(t.Get());
    RewardManager::Instance().InitMedalPrgressText(medals);

    for (int mode : kModes) {
        engine::Button* b = PlayButton(mode);
        if (!b) continue;
        const bool won = IsModeWon(mode);
        if (engine::GameObject* label = TransformHelper::FindChild(b->gameObject(), kPlayLabel)) {
            const char* term = won ? "PUBLIC_TEXT_FINISH" : "PUBLIC_BUTTON_PLAY";
            // A label with a Localize component is given the term itself; a plain Text gets the
            // translated words instead.
            if (Localize* l = label->GetComponent<Localize>()) l->SetTerm(term);
            else if (engine::Text* t = label->GetComponent<engine::Text>()) t->text = engine::Localization::Translate(term);
        }
        b->interactable = !won;
    }
    // The header names the day (the label is the layout's; the tip shows any day).
    if (engine::Text* t = dateText.Get()) {
        std::string month = CalendarManager::IntToMonthString(date.Month());
        for (char& c : month) c = char(std::toupper(static_cast<unsigned char>(c)));
        t->text = std::to_string(date.Day()) + " " + engine::Localization::Translate("PUBLIC_TEXT_" + month);
    }

    // Init runs on every Show, and AddListener adds to what is there: without this guard a second
    // Show would make one press call OnBtnPlay twice.
    if (wired_) return;
    wired_ = true;
    for (int mode : kModes)
        if (engine::Button* b = PlayButton(mode)) b->onClick.AddListener([this, mode] { OnBtnPlay(mode); });
    ScreenKit::Wire(uiCalendarBtn, [this] { OnBtnCalendar(); });
    ScreenKit::Wire(closeBtn, [this] { OnBtnClose(); });
}

void UITipChallengeMode::OnBtnPlay(int modeId) {
    // The win is looked up again at the press, since the button's state dates from the last Init.
    if (IsClosing() || IsModeWon(modeId)) return;
    ScreenKit::Click();
    Services().ads->ShowInterstitial();
    selectedModeId = modeId;
    // The day and level are copied so that the callback does not depend on this tip, which has
    // closed by the time it runs.
    const DateTime day = date;
    const int level = dailyLevelIndex;
    afterCloseCallback = [ctl = &Control(), modeId, day, level] {
        UIControlStandIn& control = *ctl;
        // The round takes the whole screen: home goes if it is still up.
        if (ZeltoView* home = control.GetUIHome(); home && home->IsShow()) home->Close(false);
        if (UIGameStandIn* game = control.GetUIGame())
            game->StartChallengeGame(static_cast<GameMode>(modeId), day, level);
    };
    Close(true);
}

void UITipChallengeMode::OnBtnCalendar() {
    ScreenKit::Click();
    Control().ShowUITipCalendar();
}

void UITipChallengeMode::OnBtnClose() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    // Home is brought back if it is not up, as happens when the daily task tip closed it before
    // opening this one.
    afterCloseCallback = [ctl = &Control()] {
        if (ZeltoView* home = ctl->GetUIHome(); home && !home->IsShow()) home->Show(true);
    };
    Close(true);
}

void UITipChallengeMode::OnBtnJumpToInNotClose(ZeltoView* dialog) {
    if (IsClosing()) return;
    engine::Ref<ZeltoView> target(dialog);
    // The dialog may be destroyed while this tip closes, so it is held by a Ref and checked before
    // it is shown.
    afterCloseCallback = [target] {
        if (ZeltoView* v = target.Get()) v->Show(true);
    };
    Close(false);
}

NF_LISTED_FIELDS_DEFINE(UITipChallengeMode)
