#include "ui/UITrophyDisplay.h"

#include <algorithm>

#include "platform/engine/Prefab.h"
#include "progress/PlayerManager.h"
#include "services/TimerUtils.h"
#include "ui/ScreenKit.h"
#include "ui/UIControlStandIn.h"

void UITrophyDisplay::BeforeShow() {
    ScreenKit::SlideIn();
    if (!init) Build();
    RefreshTrophies();
}

void UITrophyDisplay::Build() {
    init = true;
    date = TimerUtils::Now().Date();
    ScreenKit::Wire(btnClose, [this] { OnBtnClose(); });
    engine::GameObject* container = trophyManagerTF.Get();
    if (!container) {
        engine::Log::Error("UITrophyDisplay: no trophy container");
        return;
    }
    for (size_t i = 0; i < container->childCount(); ++i) container->GetChild(i)->SetActive(false);
    for (int month = 1; month <= 12; ++month) {
        engine::GameObject* go = engine::Prefabs::Instantiate(kItemResource, container);
        if (!go) return;  // logged by the loader
        go->transform().SetLocalPosition({0, 0, 0});
        go->transform().localScale = {1, 1, 1};
        UITrophyItem* item = go->GetComponent<UITrophyItem>();
        if (!item) {
            engine::Log::Error("Prefabs/ItemTrophy has no UITrophyItem");
            continue;
        }
        item->Init(month, date.Month());
        allTrophyDic[month] = item;
    }
}

void UITrophyDisplay::RefreshTrophies() {
    const std::vector<int> won = PlayerManager::Instance().GetTrophyList(date.Year());
    for (auto& [month, ref] : allTrophyDic)
        if (UITrophyItem* item = ref.Get()) item->GetSuccess(std::find(won.begin(), won.end(), month) != won.end());
}

void UITrophyDisplay::OnBtnClose() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    // Shown over the home screen (its parent), the closing hands back to it; going on to the
    // daily challenges as well would leave two full-screen views up at once.
    if (!Alive(parentDialog)) {
        afterCloseCallback = [ctl = &Control()] {
            if (ZeltoView* daily = ctl->GetUIDailyChallenge()) daily->Show(true);
        };
    }
    Close(true);
}

void UITrophyDisplay::DoAfterClose() {
    UIDialog::DoAfterClose();
    // The home screen is the parent of one showing only: opened next from the daily
    // challenges, the display must not bring the home screen back too.
    parentDialog.Reset();
}

void UITrophyDisplay::BackKey() {
    if (!HasFloatSon()) OnBtnClose();
}

NF_LISTED_FIELDS_DEFINE(UITrophyDisplay)
