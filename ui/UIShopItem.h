#pragma once
// One offer of the shop: a reward code and the button that asks for it.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"

class UIShopItem : public engine::ComponentT<UIShopItem> {
public:
    static constexpr const char* kTypeName = "UIShopItem";

    int mItemId = 0;
    engine::Ref<engine::Button> mGetRewardBtn;
    std::function<void(int)> getRewardCb;

    UIShopItem() = default;
    UIShopItem(const UIShopItem& o) : ComponentT(o), mItemId(o.mItemId), mGetRewardBtn(o.mGetRewardBtn) {}

    void SetData(int itemId, std::function<void(int)> cb) {
        mItemId = itemId;
        getRewardCb = std::move(cb);
    }

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(mGetRewardBtn); }

protected:
    void Start() override;
};
