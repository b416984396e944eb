/*
 * Adds home, restart and resume to the options and gives back the pause it holds. Home and restart
 * only set a close callback and then close the dialog; the game itself is changed from that
 * callback.
 */
#include "ui/UITipPause.h"

#include "ui/ScreenKit.h"
#include "services/ServiceHub.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"

void UITipPause::AddListener() {
    UITipOption::AddListener();
    ScreenKit::Wire(btnHome, [this] { OnBtnShowUIHome(); });
    ScreenKit::Wire(btnRestart, [this] { OnBtnRestartGame(); });
    ScreenKit::Wire(btnResume, [this] { OnBtnClose(); });
}

void UITipPause::ReleasePause() {
    if (!pauseHeld_) return;
    // Cleared first, so that of the calls from OnBtnClose, BeforeClose and OnDestroy only the
    // first one unpauses.
    pauseHeld_ = false;
    if (UIGameStandIn* game = Control().GetUIGame()) game->SetPause(false);
}

void UITipPause::OnBtnClose() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    ReleasePause();
    Close(true);
}

void UITipPause::MaybeShowInterstitial() {
    if (Services().remoteConfig->BoolValue(kInterstitialSetting)) Services().ads->ShowInterstitial();
}

void UITipPause::OnBtnShowUIHome() {
    // Once home or restart is chosen, the other button can no longer add its own callback.
    if (leaving_ || IsClosing()) return;
    leaving_ = true;
    afterCloseCallback = [ctl = &Control()] {
        UIControlStandIn& control = *ctl;
        // Closing the game screen quits the round (and saves a classic game in play).
        if (UIGameStandIn* game = control.GetUIGame())
            if (ZeltoView* view = game->View()) view->Close(false);
        if (ZeltoView* home = control.GetUIHome()) home->Show(true);
    };
    MaybeShowInterstitial();
    OnBtnClose();
}

void UITipPause::OnBtnRestartGame() {
    if (leaving_ || IsClosing()) return;
    leaving_ = true;
    beforeCloseCallback = [ctl = &Control()] {
        UIGameStandIn* game = ctl->GetUIGame();
        if (!game) return;
        // Read before QuitGame, so the new round keeps the mode of the one being left.
        const GameMode mode = game->GetGameMode();
        game->QuitGame(false);
        game->StartNewGame(mode);
    };
    MaybeShowInterstitial();
    OnBtnClose();
}

NF_LISTED_FIELDS_DEFINE(UITipPause)
