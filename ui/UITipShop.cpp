/*
 * Sells props for coins and gives coins or props for rewarded videos. Start hands each shop item a
 * reward code and a callback; the callbacks credit PlayerManager, then refresh the coin label and
 * show a message. Show records whether the shop stands over the game screen, and that flag decides
 * whether ReleasePause resumes the round. Both ways of closing go through CloseShowingParent, so
 * the view behind is shown again afterwards.
 */
#include "ui/UITipShop.h"

#include "platform/engine/Localization.h"
#include "services/AnalyticsEvents.h"
#include "progress/PlayerManager.h"
#include "progress/RewardType.h"
#include "ui/ScreenKit.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"

namespace {
UIGameStandIn* Game(UIControlStandIn& control) { return control.GetUIGame(); }
void Message(UIControlStandIn& control, const char* term) {
    control.ShowUITipMessage(engine::Localization::Translate(term));
}
}  // namespace

void UITipShop::Show(bool playAnim) {
    UIFloatDialog::Show(playAnim);
    // The game screen pauses its round when it opens the shop.
    UIGameStandIn* game = Game(Control());
    ZeltoView* parent = FloatParent();
    // Opened over another view, the shop leaves the flag alone and so never resumes a round it has
    // no part in.
    if (game && parent && parent == game->View()) pauseHeld_ = true;
}

void UITipShop::Start() {
    const int freeIds[3] = {RewardType::Coin, RewardType::Prop_Refresh, RewardType::Prop_Rotate};
    const int paidIds[2] = {RewardType::Prop_Refresh, RewardType::Prop_Rotate};
    // Slots and codes are paired by index: free slot 0 gives coins, slot 1 the refresh prop, slot
    // 2 the rotate prop. An unset slot is skipped.
    for (int i = 0; i < 3; ++i)
        if (UIShopItem* item = mFreeItems[i].Get()) item->SetData(freeIds[i], [this](int id) { OnBtnGetFreeReward(id); });
    for (int i = 0; i < 2; ++i)
        if (UIShopItem* item = mPurchaseItems[i].Get())
            item->SetData(paidIds[i], [this](int id) { OnCoinPurchaseItemCallBack(id); });
    RefreshCoins();
    ScreenKit::Wire(btnClose, [this] { OnBtnClose(); });
}

void UITipShop::RefreshCoins() {
    ScreenKit::SetText(textPlayerCoins, std::to_string(PlayerManager::Instance().GetPlayerCoins()));
}

void UITipShop::OnCoinPurchaseItemCallBack(int itemId) {
    ScreenKit::Click();
    PlayerManager& pm = PlayerManager::Instance();
    // Checked before anything is taken: with 99 coins the player gets only the message, while
    // exactly 100 buys one prop and leaves 0.
    if (pm.GetPlayerCoins() < propBuyCost) {
        Message(Control(), "PUBLIC_TEXT_NULLCOINTIP");
        return;
    }
    pm.UsePlayerCoins(propBuyCost);
    pm.AddReward(DataReward(itemId, propGetCount), true);
    RefreshCoins();
    Message(Control(), "PUBLIC_TEXT_GOTTIP");
}

std::string UITipShop::VideoTag(int itemId) {
    switch (itemId) {
        case RewardType::Prop_Rotate: return AnalyticsEvents::kTagRotateProp;
        case RewardType::Prop_Refresh: return AnalyticsEvents::kTagRefreshProp;
        case RewardType::Coin: return AnalyticsEvents::kTagCoins;
        default: return "";
    }
}

int UITipShop::VideoCount(int itemId) { return itemId == RewardType::Coin ? mCoinRewardCount : propGetCount; }

void UITipShop::OnBtnGetFreeReward(int itemId) {
    ScreenKit::Click();
    const int count = VideoCount(itemId);
    // The callback can run after the shop has gone, so it holds a Ref to test first. The control
    // is captured separately because the message is shown with or without the shop.
    engine::Ref<UITipShop> self = this;
    UIControlStandIn* control = &Control();
    control->ShowRewardedVideo(VideoTag(itemId), [control, self, itemId, count] {
        // The reward is the player's even if the shop was closed while the video played.
        PlayerManager::Instance().AddReward(DataReward(itemId, count), true);
        if (UITipShop* shop = self.Get(); shop && IsAlive(shop)) shop->RefreshCoins();
        Message(*control, "PUBLIC_TEXT_GOTTIP");
    });
}

// Called from both BeforeClose and OnDestroy. Clearing the flag before SetPause makes the second
// call do nothing, so it can't end a pause set by something else in the meantime.
void UITipShop::ReleasePause() {
    if (!pauseHeld_) return;
    pauseHeld_ = false;
    if (UIGameStandIn* game = Game(Control())) game->SetPause(false);
}

void UITipShop::OnBtnClose() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    CloseShowingParent();
}

void UITipShop::BackKey() {
    // Without the button's sound, but the screen behind is refreshed all the same: a
    // purchase must not leave it showing the old balance.
    if (IsClosing()) return;
    CloseShowingParent();
}

void UITipShop::CloseShowingParent() {
    // Taken now and kept as a Ref, since the callback runs only after the closing and the parent
    // may be gone by then.
    engine::Ref<ZeltoView> parent = FloatParent();
    afterCloseCallback = [parent] {
        // Shown again, the screen behind refreshes its coins and best score.
        if (ZeltoView* p = Alive(parent)) p->Show(false);
    };
    Close(true);
}

NF_LISTED_FIELDS_DEFINE(UITipShop)
