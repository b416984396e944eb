/*
 * Shows one campaign picture as a dialog and reports its closing once. SetAd supplies the campaign
 * before ShowAdInterstitial stores the close action and starts the picture load; a press on the
 * picture or the close button leads through Close, and AfterClose runs the stored action.
 */
#include "ads/SelfAdInterstitial.h"

#include "ads/SelfAdWrapper.h"
#include "services/AnalyticsEvents.h"
#include "ui/UIUtils.h"

NF_LISTED_FIELDS_DEFINE(SelfAdInterstitial)

void SelfAdInterstitial::Awake() {
    engine::Ref<SelfAdInterstitial> self = this;
    if (engine::Button* b = uiCloseBtn.Get())
        b->onClick.AddListener([self] {
            if (SelfAdInterstitial* d = self.Get(); d && IsAlive(d)) d->OnCloseBtn();
        });
    if (engine::Button* b = uiAdImageBtn.Get())
        b->onClick.AddListener([self] {
            if (SelfAdInterstitial* d = self.Get(); d && IsAlive(d)) d->OnAdClick();
        });
}

void SelfAdInterstitial::BeforeShow() {
    SelfAdWrapper::LeaveBannerRoom(boxRectTrans.Get());
}

void SelfAdInterstitial::ShowAdInterstitial(std::function<void()> afterClose) {
    afterClose_ = std::move(afterClose);
    engine::Image* image = uiAdImage.Get();
    if (!image) return;
    image->gameObject()->SetActive(false);
    if (!adUnit) return;
    // Cleared so that OnSetTextureFinish judges this load alone; an earlier picture would
    // otherwise be shown if the new one fails.
    image->sprite = nullptr;
    engine::Ref<SelfAdInterstitial> self = this;
    StartRoutine(UIUtils::SetTexture(image, adUnit->GetInterstitial(isPortrait), [self] {
        if (SelfAdInterstitial* d = self.Get(); d && IsAlive(d)) d->OnSetTextureFinish();
    }));
}

void SelfAdInterstitial::OnSetTextureFinish() {
    // A picture that did not load stays hidden; the close button still ends the ad.
    if (engine::Image* image = uiAdImage.Get()) image->gameObject()->SetActive(image->sprite != nullptr);
}

void SelfAdInterstitial::OnAdClick() {
    if (!adUnit) return;
    SelfAdWrapper::OpenCampaign(*adUnit, AnalyticsEvents::kAdRecommendInterstitial);
    Close(true);
}

void SelfAdInterstitial::AfterClose() {
    // Once: the coordinator counts one close per show.
    std::function<void()> done = std::move(afterClose_);
    // A moved-from std::function has no guaranteed state, so it is emptied here, before the action
    // runs and may store a new one.
    afterClose_ = nullptr;
    if (done) done();
}
