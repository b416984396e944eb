#pragma once
// The age gate: a slider from 0 to 100 years, a confirm button that shakes the dialog while no
// age is chosen, and a privacy-policy button. Only a confirmed age closes it; the back key does
// nothing, so the gate cannot be passed without an age.
#include <functional>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "ui/ZeltoFloatDialog.h"

class ZeltoAgeGate : public engine::FieldsT<ZeltoAgeGate, ZeltoFloatDialog>, public engine::IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "ZeltoAgeGate";
    static constexpr float kBackgroundHalfWidth = 250;

    engine::Ref<engine::Slider> uiSlider;
    engine::Ref<engine::Button> uiConfirmBtn;
    engine::Ref<engine::Button> uiPriacyBtn;
    engine::Ref<engine::Text> uiAgeText;
    engine::Ref<engine::Animator> uiShakeAni;
    // The slider's background; a click on it moves the slider there.
    engine::Ref<engine::GameObject> uiSliderBackground;
    std::string priacyUrl;
    int age = 0;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("uiSlider", s.uiSlider...);
        v("uiConfirmBtn", s.uiConfirmBtn...);
        v("uiPriacyBtn", s.uiPriacyBtn...);
        v("uiAgeText", s.uiAgeText...);
        v("uiShakeAni", s.uiShakeAni...);
        v("uiSliderBackground", s.uiSliderBackground...);
        v("priacyUrl", s.priacyUrl...);
    }

    ZeltoAgeGate() = default;
    NF_LISTED_FIELDS(ZeltoAgeGate);

    // Opens the gate under `parent` while no age is stored; otherwise confirms at once.
    static void ShowAgeGate(engine::GameObject* parent, const std::string& priacyUrl, std::function<void()> confirmCallback);

    void BeforeShow() override;
    void BackKey() override {}
    void OnAgedChanged(float value);
    // x in the dialog's local units.
    void OnBGClick(float localX);
    void OnPriacyBtnClick();
    void OnConfirmBtnClick();
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // Where privacy links go: the device's link door unless a test puts its own here.
    static inline std::function<void(const std::string&)> openUrl;

protected:
    void Start() override;

private:
    bool confirmed_ = false;
};
