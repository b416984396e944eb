#pragma once
// The shop: props for coins, and coins or props for watching a rewarded video. Opened over
// the game screen it stands for the pause the game screen set, and ends it however it closes.
#include <array>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFloatDialog.h"
#include "ui/UIShopItem.h"

class UITipShop : public engine::FieldsT<UITipShop, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipShop";
    static constexpr int mCoinRewardCount = 150;
    static constexpr int propBuyCost = 100;
    static constexpr int propGetCount = 1;

    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> textPlayerCoins;
    std::array<engine::Ref<UIShopItem>, 3> mFreeItems;
    std::array<engine::Ref<UIShopItem>, 2> mPurchaseItems;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("btnClose", s.btnClose...);
        v("textPlayerCoins", s.textPlayerCoins...);
        v("mFreeItems", s.mFreeItems...);
        v("mPurchaseItems", s.mPurchaseItems...);
    }

    UITipShop() = default;
    NF_LISTED_FIELDS(UITipShop);

    void Show(bool playAnim) override;
    void OnCoinPurchaseItemCallBack(int itemId);
    void OnBtnGetFreeReward(int itemId);
    void OnBtnClose();
    void BackKey() override;
    void RefreshCoins();

    // The rewarded-video tag and amount of a free offer ("" for a code the shop does not give).
    static std::string VideoTag(int itemId);
    static int VideoCount(int itemId);

    void ReleasePause();
    bool HoldsPause() const { return pauseHeld_; }

protected:
    void Start() override;
    void BeforeClose() override { ReleasePause(); }
    void OnDestroy() override { ReleasePause(); }

private:
    void CloseShowingParent();
    bool pauseHeld_ = false;
};
