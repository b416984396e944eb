/*
 * Presents the result of a challenge and leads the player on. SetData stores and draws the result,
 * and Start wires the buttons and picks the sound. Restarting or leaving puts the follow-up work
 * in beforeCloseCallback and then closes the dialog, so the game screen changes as the closing
 * begins. busy_ lets only the first choice through.
 */
#include "ui/UITipWin.h"

#include <string>

#include "rules/GameMode.h"
#include "ui/ScreenKit.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"

// Has to be called before Start, which reads isWin to choose the sound. Progress is drawn as
// "collected/target", so 12 of 30 gives "12/30".
void UITipWin::SetData(int mode, int collected, int target, bool win, std::optional<DataReward> gift) {
    modeId = mode;
    collectedCount = collected;
    targetCount = target;
    isWin = win;
    reward = gift;
    const char* icon = nullptr;
    switch (static_cast<GameMode>(mode)) {
        case GameMode::ScoreChallenge: icon = "block_score"; break;
        case GameMode::CollectChallenge: icon = "block_cherry_x144"; break;
        case GameMode::ClearChallenge: icon = "block_base_x144"; break;
        default: break;
    }
    if (engine::Image* img = imgModeIcon.Get(); img && icon) img->SetSprite(icon);
    ScreenKit::SetText(textProgress, std::to_string(collected) + "/" + std::to_string(target));
    // On a loss, or a win without a gift, the reward icon and count are not touched and keep what
    // the template gave them.
    if (win && gift) {
        if (engine::Image* img = imgRewardIcon.Get()) {
            if (std::optional<std::string> name = gift->icon()) {
                img->SetSprite(*name);
                img->SetNativeSize();
            }
        }
        ScreenKit::SetText(textRewardCount, "x" + std::to_string(gift->count));
    }
}

void UITipWin::Start() {
    ScreenKit::Wire(btnHome, [this] { BackToUIDailyChallenge(); });
    ScreenKit::Wire(btnRestart, [this] { OnBtnRestartGame(); });
    if (AudioManager* a = AudioManager::Instance()) {
        if (isWin) a->PlayInDailyChallengeWin();
        else a->PlayInGameOver();
    }
}

void UITipWin::OnBtnRestartGame() {
    if (busy_ || IsClosing()) return;
    busy_ = true;
    // The callback captures the mode and the control by value, so it needs nothing from the dialog
    // itself.
    const int mode = modeId;
    beforeCloseCallback = [ctl = &Control(), mode] {
        UIGameStandIn* game = ctl->GetUIGame();
        if (!game) return;
        // The old round is quit before the new one starts on the same game screen.
        game->QuitGame(false);
        game->StartNewGame(static_cast<GameMode>(mode));
    };
    OnBtnClose();
}

// The target is a function, so the view is looked up when the closing begins and not at the press.
// The parent is closed without animation before the new view is shown.
void UITipWin::LeaveTo(std::function<ZeltoView*()> target) {
    if (busy_ || IsClosing()) return;
    busy_ = true;
    engine::Ref<ZeltoView> parent = FloatParent();
    beforeCloseCallback = [parent, target] {
        if (ZeltoView* p = Alive(parent)) p->Close(false);
        if (ZeltoView* view = target()) view->Show(true);
    };
    // OnBtnClose tests only IsClosing, so the busy_ flag set above does not block it.
    OnBtnClose();
}

void UITipWin::BackToUIDailyChallenge() {
    LeaveTo([ctl = &Control()]() -> ZeltoView* { return ctl->GetUIDailyChallenge(); });
}

void UITipWin::OnBtnShowUIHome() {
    LeaveTo([ctl = &Control()]() -> ZeltoView* { return ctl->GetUIHome(); });
}

void UITipWin::OnBtnClose() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    Close(true);
}

NF_LISTED_FIELDS_DEFINE(UITipWin)
