/*
 * Links an offer's button to whoever lists the offers: the template supplies the button and a
 * starting code, and SetData supplies the callback.
 */
#pragma once
// One offer of the shop: a reward code and the button that asks for it.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"

class UIShopItem : public engine::FieldsT<UIShopItem> {
public:
    static constexpr const char* kTypeName = "UIShopItem";

    int mItemId = 0;
    engine::Ref<engine::Button> mGetRewardBtn;
    // Empty until SetData is called; a press before that does nothing.
    std::function<void(int)> getRewardCb;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("mGetRewardBtn", s.mGetRewardBtn...);
        v("mItemId", s.mItemId...);
    }

    UIShopItem() = default;
    NF_LISTED_FIELDS(UIShopItem);

    // Works before or after Start, because the button's handler reads both fields at the press.
    void SetData(int itemId, std::function<void(int)> cb) {
        mItemId = itemId;
        getRewardCb = std::move(cb);
    }

protected:
    void Start() override;
};
