#pragma once
// The house-ad interstitial: the campaign's picture over the screen (a press opens its store
// page) and a close button; either way the after-close action runs once, which tells the
// coordinator the interstitial is over. Made from the template "ZeltoAdsWindow".
#include <functional>
#include <memory>
#include <string>

#include "ads/SelfAdCampaign.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "ui/ZeltoFloatDialog.h"

class SelfAdInterstitial : public engine::FieldsT<SelfAdInterstitial, ZeltoFloatDialog> {
public:
    static constexpr const char* kTypeName = "SelfAdInterstitial";

    engine::Ref<engine::GameObject> boxRectTrans;  // leaves room for the banner
    engine::Ref<engine::Image> uiAdImage;
    engine::Ref<engine::Button> uiCloseBtn;
    engine::Ref<engine::Button> uiAdImageBtn;
    bool isPortrait = true;
    std::shared_ptr<SelfAdCampaign> adUnit;
    std::string tracking;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("boxRectTrans", s.boxRectTrans...);
        v("uiAdImage", s.uiAdImage...);
        v("uiCloseBtn", s.uiCloseBtn...);
        v("uiAdImageBtn", s.uiAdImageBtn...);
        v("isPortrait", s.isPortrait...);
    }

    SelfAdInterstitial() = default;
    NF_LISTED_FIELDS(SelfAdInterstitial);

    void SetAd(std::shared_ptr<SelfAdCampaign> campaign, std::string trackingName) {
        adUnit = std::move(campaign);
        tracking = std::move(trackingName);
    }
    // Hides the picture, loads the campaign's picture into it and shows it once loaded.
    void ShowAdInterstitial(std::function<void()> afterClose);
    void OnAdClick();
    void OnCloseBtn() { Close(true); }

protected:
    void Awake() override;
    void BeforeShow() override;
    void AfterClose() override;

private:
    void OnSetTextureFinish();
    std::function<void()> afterClose_;
};
