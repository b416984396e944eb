/*
 * Passes a press of the button, with the item's code, to the callback.
 */
#include "ui/UIShopItem.h"

#include "ui/ScreenKit.h"

void UIShopItem::Start() {
    ScreenKit::Wire(mGetRewardBtn, [this] {
        if (getRewardCb) getRewardCb(mItemId);
    });
}

NF_LISTED_FIELDS_DEFINE(UIShopItem)
