#include "ads/SelfAdInterstitial.h"

#include "ads/AdSdk.h"
#include "ads/SelfAdWrapper.h"
#include "platform/engine/Log.h"
#include "platform/services/DeviceServices.h"
#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"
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
    engine::GameObject* box = boxRectTrans.Get();
    if (!box) return;
    engine::RectTransform& t = box->transform();
    t.Stretch();
    const float room = static_cast<float>(SelfAdWrapper::BANNER_HEIGHT);
    if (AdSdk::BANNER_POSITION == AdBannerPosition::Bottom) {
        t.sizeDelta = {0, -room};
        t.anchoredPosition = {0, room / 2};
    } else if (AdSdk::BANNER_POSITION == AdBannerPosition::Top) {
        t.sizeDelta = {0, -room};
        t.anchoredPosition = {0, -room / 2};
    }
}

void SelfAdInterstitial::ShowAdInterstitial(std::function<void()> afterClose) {
    afterClose_ = std::move(afterClose);
    engine::Image* image = uiAdImage.Get();
    if (!image) return;
    image->gameObject()->SetActive(false);
    if (!adUnit) return;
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
    Services().analytics->OnAdRecommendEvent(AnalyticsEvents::kAdRecommendInterstitial, adUnit->id);
    engine::Log::Info("OnAdClick : " + adUnit->url);
    platform::Device().OpenUrl(adUnit->url);
    Close(true);
}

void SelfAdInterstitial::AfterClose() {
    // Once: the coordinator counts one close per show.
    std::function<void()> done = std::move(afterClose_);
    afterClose_ = nullptr;
    if (done) done();
}
