/*
 * Runs the dialog that ends a classic game. The record flag and trophy id must be set before it is
 * shown, since BeforeShow picks the sound by the flag and AfterShow plays the trophy animation.
 * New game and home report the round as finished and then close; a revive closes without that
 * report, because the round goes on. busy_ is shared by the three choices, so only one takes
 * effect.
 */
#include "ui/UIWin.h"

#include "progress/PlayerManager.h"
#include "rules/GameLevelLogic.h"
#include "ui/AnimationController.h"
#include "ui/ScreenKit.h"
#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"

namespace {
UIGameStandIn* Game(UIControlStandIn& control) { return control.GetUIGame(); }
}  // namespace

void UIWin::Start() {
    ScreenKit::Wire(btnNewGame, [this] { OnBtnNewGame(); });
    ScreenKit::Wire(btnBackHome, [this] { OnBtnShowUIHome(); });
    ScreenKit::Wire(btnAdRevive, [this] { OnBtnWatchAdRevive(); });
    // One revive per classic game.
    if (engine::Button* b = btnAdRevive.Get(); b && PlayerManager::Instance().IsRevivedInCurrentLevel())
        b->gameObject()->SetActive(false);
}

void UIWin::BeforeShow() {
    if (AudioManager* a = AudioManager::Instance()) {
        if (hasNewRecord) a->PlayInDailyChallengeWin();
        else a->PlayInGameOver();
    }
    UIGameStandIn* game = Game(Control());
    // Without a game screen the score reads 0.
    ScreenKit::SetText(textScore, std::to_string(game ? game->GetCurrentScore() : 0));
    ScreenKit::SetText(textBestSocre, std::to_string(PlayerManager::Instance().GetPlayerBestScore()));
}

void UIWin::AfterShow() {
    // The new-best layout calls for its trophy once it has opened.
    if (hasNewRecord) PlayNewBestGettingTrophyAnim(gettingTrophyId);
}

void UIWin::PlayNewBestGettingTrophyAnim(int) {
    // -1, the default id, means no trophy was reached.
    if (gettingTrophyId < 0) return;
    AnimationController* fx = AnimationController::Instance();
    engine::GameObject* trophy = fx ? fx->PlayGetTrophyAnim(gameObject(), gettingTrophyId) : nullptr;
    // Moved only when both the trophy and a stage exist; otherwise the trophy stays where the
    // animation put it.
    if (engine::GameObject* stage = trophyStage.Get(); trophy && stage)
        trophy->transform().SetPosition(stage->transform().position());
}

void UIWin::FinishGame() {
    UIGameStandIn* game = Game(Control());
    if (GameLevelLogic* round = game ? game->GetLevelLogic() : nullptr) round->ReportFinished();
}

void UIWin::OnBtnNewGame() {
    if (busy_ || IsClosing()) return;
    busy_ = true;
    // Reported at the press, before the callback below quits the round.
    FinishGame();
    ScreenKit::Click();
    beforeCloseCallback = [ctl = &Control()] {
        UIGameStandIn* game = Game(*ctl);
        if (!game) return;
        // Read before the quit, so the new game takes the mode of the round that just ended.
        const GameMode mode = game->GetGameMode();
        game->QuitGame(false);
        game->StartNewGame(mode);
    };
    Close(true);
}

void UIWin::OnBtnShowUIHome() {
    if (busy_ || IsClosing()) return;
    busy_ = true;
    FinishGame();
    ScreenKit::CloseSound();
    engine::Ref<ZeltoView> parent = FloatParent();
    // Runs after the dialog has closed: the view behind goes without animation, then the home
    // screen comes up. The parent is a Ref because it may be gone by then.
    afterCloseCallback = [ctl = &Control(), parent] {
        if (ZeltoView* p = Alive(parent)) p->Close(false);
        if (ZeltoView* home = ctl->GetUIHome()) home->Show(true);
    };
    Close(true);
}

void UIWin::OnBtnWatchAdRevive() {
    // busy_ is tested but not set here, so a video that brings no reward leaves the other buttons
    // usable.
    if (busy_ || IsClosing()) return;
    ScreenKit::Click();
    Services().analytics->LogRVRevive(AnalyticsEvents::kWatch);
    engine::Ref<UIWin> self = this;
    UIControlStandIn* control = &Control();
    control->ShowRewardedVideo(kReviveTag, [control, self] {
        UIWin* win = self.Get();
        // Tested again because the player may have picked another button, or the dialog may have
        // gone, while the video played. In that case there is no revive.
        if (!win || !IsAlive(win) || win->busy_ || win->IsClosing()) return;
        win->busy_ = true;
        Services().analytics->LogRVRevive(AnalyticsEvents::kFinished);
        // The revive waits until the dialog is closed, and captures only the control, so it does
        // not depend on the dialog still existing.
        win->afterCloseCallback = [control] {
            if (UIGameStandIn* game = Game(*control)) game->Revive();
        };
        win->Close(true);
    });
}

void UIWin::OnBtnUseCoinsRevive() { ScreenKit::Click(); }

NF_LISTED_FIELDS_DEFINE(UIWin)
