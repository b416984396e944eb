#pragma once
// The gift icon: a house-ad campaign's icon on the screen that holds it. A press shows the
// campaign as a house-ad interstitial and moves on to the next recommended campaign (or hides,
// with oneTime). It asks for a campaign whenever its screen shows, and once a second while it
// has none (the campaigns load after the first screen is up).
#include <memory>

#include "ads/SelfAdCampaign.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

class UIGiftIcon : public engine::FieldsT<UIGiftIcon> {
public:
    static constexpr const char* kTypeName = "UIGiftIcon";

    engine::Ref<engine::GameObject> uiGiftGo;
    engine::Ref<engine::Image> uiGift;
    engine::Ref<engine::Button> uiGiftBtn;
    bool oneTime = false;
    int refreshSeconds = 60;  // carried, not acted on
    std::shared_ptr<SelfAdCampaign> currentCampaign;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("uiGiftGo", s.uiGiftGo...);
        v("uiGift", s.uiGift...);
        v("uiGiftBtn", s.uiGiftBtn...);
        v("oneTime", s.oneTime...);
        v("refreshSeconds", s.refreshSeconds...);
    }

    UIGiftIcon() = default;
    NF_LISTED_FIELDS(UIGiftIcon);

    void ShowAdIcon();
    void HideIcon();
    void OnAdIconClick();
    bool IsIconShown() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float retryTimer_ = 0;
};
