#include "levels/ItemDailyTaskButton.h"

#include "progress/PlayerManager.h"
#include "ui/ScreenKit.h"
#include "ui/UIControlStandIn.h"
#include "ui/ZeltoView.h"

void ItemDailyTaskButton::Start() {
    // The button sits on the daily screen; that view's control opens the task list.
    engine::Ref<engine::GameObject> self(gameObject());
    ScreenKit::Wire(button, [self] {
        ScreenKit::Click();
        engine::GameObject* go = self.Get();
        ZeltoView* view = go ? go->GetComponentInParent<ZeltoView>() : nullptr;
        (view ? view->Control() : UIControlStandIn::None()).ShowUITipDailyTask();
    });
    RefreshBadge();
}

// The task record follows the clock, so the badge comes back on a new day by itself.
void ItemDailyTaskButton::Update() { RefreshBadge(); }

void ItemDailyTaskButton::RefreshBadge() {
    engine::GameObject* badge = goBadge.Get();
    if (!badge) return;
    const DataDailyTaskInfo& task = PlayerManager::Instance().GetDailyTaskInfo();
    const bool show = !task.finishDailyTask && !task.hasShown;
    if (badge->activeSelf() != show) badge->SetActive(show);
}

NF_LISTED_FIELDS_DEFINE(ItemDailyTaskButton)
