/*
 * Keeps one recommended campaign on the icon and opens it when pressed. OnEnable and a
 * once-a-second retry in Update both go through ShowAdIcon, which asks the coordinator for a
 * campaign. currentCampaign is the shared state: null means the icon is hidden and Update keeps
 * looking, set means Update does nothing.
 */
#include "ads/UIGiftIcon.h"

#include <nlohmann/json.hpp>

#include "ads/AdSdk.h"
#include "platform/engine/Prefab.h"
#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"
#include "platform/engine/Time.h"
#include "services/ZeltoLog.h"
#include "ui/UIUtils.h"

NF_LISTED_FIELDS_DEFINE(UIGiftIcon)

void UIGiftIcon::Awake() {
    HideIcon();
    engine::Ref<UIGiftIcon> self = this;
    if (engine::Button* b = uiGiftBtn.Get())
        b->onClick.AddListener([self] {
            if (UIGiftIcon* icon = self.Get()) icon->OnAdIconClick();
        });
}

void UIGiftIcon::OnEnable() {
    retryTimer_ = 0;
    ShowAdIcon();
}

void UIGiftIcon::Update() {
    // Campaigns arrive after the screen is up (the list, then the pictures, or at once from the
    // cache): an empty icon looks again once a second.
    if (currentCampaign) return;
    // At 60 frames a second this lets about one frame in sixty through to the lookup.
    retryTimer_ += engine::Time::deltaTime();
    if (retryTimer_ < 1.0f) return;
    retryTimer_ = 0;
    if (AdSdk* sdk = AdSdk::Existing(); sdk && sdk->IsShowSelfAd()) ShowAdIcon();
}

bool UIGiftIcon::IsIconShown() const {
    const engine::GameObject* go = uiGiftGo.Get();
    return go && go->activeSelf();
}

void UIGiftIcon::HideIcon() {
    currentCampaign.reset();
    if (engine::GameObject* go = uiGiftGo.Get()) go->SetActive(false);
}

void UIGiftIcon::ShowAdIcon() {
    // Hiding first means each early return below leaves no old campaign behind, so Update goes on
    // retrying.
    HideIcon();
    AdSdk* sdk = AdSdk::Existing();
    if (!sdk || !sdk->IsShowSelfAd()) {
        ZeltoLog::Debug("AdSdk.Instance.IsShowSelfAd() : False");
        return;
    }
    std::shared_ptr<SelfAdCampaign> campaign = sdk->GetRecommendCampaign();
    if (!campaign) return;
    currentCampaign = campaign;
    if (engine::GameObject* go = uiGiftGo.Get()) go->SetActive(true);
    if (engine::Image* picture = uiGift.Get()) StartRoutine(UIUtils::SetTexture(picture, campaign->GetIconUnit(), nullptr));
}

void UIGiftIcon::OnAdIconClick() {
    ZeltoLog::Debug(std::string("OnAdIconClick") + (currentCampaign ? "False" : "True"));
    if (!currentCampaign) return;
    // HideIcon and ShowAdIcon reset currentCampaign, so this copy keeps the pressed campaign alive
    // to the end.
    std::shared_ptr<SelfAdCampaign> campaign = currentCampaign;
    if (AdSdk* sdk = AdSdk::Existing()) sdk->ShowInterstitial(campaign, "IconInterstitial");
    Services().analytics->OnAdRecommendEvent(AnalyticsEvents::kAdRecommendIcon, campaign->id);
    if (oneTime) HideIcon();
    else ShowAdIcon();
}
