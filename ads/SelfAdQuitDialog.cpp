/*
 * Runs the quit dialog: it opens without a picture, reveals the picture area when the load has
 * produced a sprite, and maps each button to closing, leaving or opening the campaign. SetAd is
 * called before ShowQuitDialog; with no campaign the dialog still opens, and the picture area
 * stays hidden.
 */
#include "ads/SelfAdQuitDialog.h"

#include <nlohmann/json.hpp>

#include "ads/SelfAdWrapper.h"
#include "platform/engine/Prefab.h"
#include "services/AnalyticsEvents.h"
#include "services/Utils.h"
#include "ui/UIUtils.h"

NF_LISTED_FIELDS_DEFINE(SelfAdQuitDialog)

void SelfAdQuitDialog::Awake() {
    engine::Ref<SelfAdQuitDialog> self = this;
    // Listeners capture the Ref and check it when pressed, so a press after the dialog is gone
    // does nothing; an unset button is skipped.
    auto wire = [&self](engine::Ref<engine::Button>& ref, void (SelfAdQuitDialog::*action)()) {
        if (engine::Button* b = ref.Get())
            b->onClick.AddListener([self, action] {
                if (SelfAdQuitDialog* d = self.Get(); d && IsAlive(d)) (d->*action)();
            });
    };
    wire(uiCloseBtn, &SelfAdQuitDialog::OnCancelBtn);
    wire(uiMoreBtn, &SelfAdQuitDialog::OnCancelBtn);
    wire(uiExitBtn, &SelfAdQuitDialog::OnExitBtn);
    wire(uiAdImg, &SelfAdQuitDialog::OnAdClick);
}

void SelfAdQuitDialog::BeforeShow() {
    SelfAdWrapper::LeaveBannerRoom(boxRectTrans.Get());
}

void SelfAdQuitDialog::ShowQuitDialog() {
    // Hidden before Show so the area is not seen empty while the picture loads.
    if (engine::GameObject* area = uiChild.Get()) area->SetActive(false);
    Show(true);
    if (!adUnit) return;
    engine::Image* image = uiAdImage.Get();
    if (!image) return;
    // An old sprite would make OnSetTextureFinish show the area even when this load failed.
    image->sprite = nullptr;
    engine::Ref<SelfAdQuitDialog> self = this;
    StartRoutine(UIUtils::SetTexture(image, adUnit->GetInterstitial(isPortrait), [self] {
        if (SelfAdQuitDialog* d = self.Get(); d && IsAlive(d)) d->OnSetTextureFinish();
    }));
}

void SelfAdQuitDialog::OnSetTextureFinish() {
    // A picture that did not load leaves the area hidden: an empty frame is no ad, and the
    // dialog still works as a plain quit dialog.
    engine::Image* image = uiAdImage.Get();
    if (engine::GameObject* area = uiChild.Get()) area->SetActive(image && image->sprite);
}

void SelfAdQuitDialog::OnCancelBtn() { Close(true); }

void SelfAdQuitDialog::OnExitBtn() {
    Close(true);
    Utils::SentToBack();
}

void SelfAdQuitDialog::OnAdClick() {
    if (!adUnit) return;
    SelfAdWrapper::OpenCampaign(*adUnit, AnalyticsEvents::kAdRecommendQuit);
    Close(true);
}
