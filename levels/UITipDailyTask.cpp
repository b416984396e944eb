/*
 * Presents the daily task as done or open and leads on to today's challenges. Start marks the tip
 * as shown in PlayerManager and picks the view once, so a task finished later does not change an
 * open tip.
 */
#include "levels/UITipDailyTask.h"

#include "progress/PlayerManager.h"
#include "services/TimerUtils.h"
#include "ui/AudioManager.h"
#include "ui/ScreenKit.h"
#include "ui/UIControlStandIn.h"

void UITipDailyTask::Start() {
    UIFloatDialog::Start();
    PlayerManager& pm = PlayerManager::Instance();
    pm.SetTipDailyTaskHasShow(true);
    const bool done = pm.GetDailyTaskInfo().finishDailyTask;
    if (engine::GameObject* g = goTaskDone.Get()) g->SetActive(done);
    if (engine::GameObject* g = goTaskOpen.Get()) g->SetActive(!done);
    ScreenKit::Wire(confirmBtn, [this] { OnBtnShowUITipChallengeMode(); });
    ScreenKit::Wire(closeBtn, [this] { OnBtnClose(); });
    if (AudioManager* a = AudioManager::Instance()) a->PlayInSwitchUI();
}

void UITipDailyTask::OnBtnShowUITipChallengeMode() {
    if (IsClosing()) return;
    ScreenKit::Click();
    // The view under the tip makes way for today's challenges (the challenge tip brings
    // home back when it closes).
    engine::Ref<ZeltoView> parent(FloatParent());
    // The parent may have gone or been hidden in the meantime, so it is checked before closing.
    // Today's date is read when the callback runs, not at the press, so closing across midnight
    // opens the new day.
    afterCloseCallback = [ctl = &Control(), parent] {
        if (ZeltoView* p = parent.Get(); p && ZeltoView::IsAlive(p) && p->IsShow()) p->Close(false);
        ctl->ShowUITipChallengeMode(TimerUtils::Now().Date());
    };
    Close(true);
}

void UITipDailyTask::OnBtnClose() {
    if (IsClosing()) return;
    if (AudioManager* a = AudioManager::Instance()) a->PlayInSwitchUI();
    Close(true);
}

NF_LISTED_FIELDS_DEFINE(UITipDailyTask)
