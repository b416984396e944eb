/*
 * Shows the goal of a challenge round and holds the round paused meanwhile. Start pauses the game
 * and launches the CloseLater routine, which waits kShowTime and then closes the tip. The timer,
 * DoAfterClose and OnDestroy all call Unpause, and paused_ lets only the first of them act.
 */
#include "ui/UITipTarget.h"

#include "platform/engine/Localization.h"
#include "progress/DataConfig.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"

void UITipTarget::SetData(int mode) {
    modeId = mode;
    const char* term = nullptr;
    if (mode == DataConfig::Id_ScoreMode) term = "PUBLIC_TEXT_SCORETARGET";
    else if (mode == DataConfig::Id_CollectMode) term = "PUBLIC_TEXT_COLLECTTARGET";
    else if (mode == DataConfig::Id_ClearMode) term = "PUBLIC_TEXT_CLEARTARGET";
    // A mode outside the three challenges leaves the label's text as it was.
    if (term)
        if (engine::Text* t = targetText.Get()) t->text = engine::Localization::Translate(term);
}

void UITipTarget::Start() {
    UIFloatDialog::Start();
    if (UIGameStandIn* game = Control().GetUIGame()) {
        game->SetPause(true);
        // Set only when there was a game to pause, so Unpause never resumes a round this tip did
        // not stop.
        paused_ = true;
    }
    StartRoutine(CloseLater());
}

engine::Routine UITipTarget::CloseLater() {
    co_await engine::WaitSeconds(kShowTime);
    CloseByDelay();
}

void UITipTarget::CloseByDelay() {
    Unpause();
    // The back key may have started the closing before the wait ran out.
    if (!IsClosing()) Close(true);
}

void UITipTarget::Unpause() {
    if (!paused_) return;
    paused_ = false;
    if (UIGameStandIn* game = Control().GetUIGame()) game->SetPause(false);
}

void UITipTarget::DoAfterClose() {
    // Closed by the back key too: the round must not stay paused for good.
    Unpause();
    UIFloatDialog::DoAfterClose();
}

void UITipTarget::OnDestroy() {
    Unpause();
    UIFloatDialog::OnDestroy();
}

NF_LISTED_FIELDS_DEFINE(UITipTarget)
