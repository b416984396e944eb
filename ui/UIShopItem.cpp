#include "ui/UIShopItem.h"

#include "ui/ScreenFields.h"
#include "ui/ScreenKit.h"

void UIShopItem::Load(const nlohmann::json& f, engine::PrefabContext& ctx) {
    ScreenFields::One(f, ctx, "mGetRewardBtn", mGetRewardBtn);
    if (auto it = f.find("mItemId"); it != f.end() && it->is_number_integer()) mItemId = it->get<int>();
}

void UIShopItem::Start() {
    ScreenKit::Wire(mGetRewardBtn, [this] {
        if (getRewardCb) getRewardCb(mItemId);
    });
}
