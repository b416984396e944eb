/*
 * Asks the player for an age and runs the caller's callback when that is settled. ShowAgeGate
 * either calls back at once or gives the callback to a new dialog as its afterCloseCallback.
 * Slider changes and clicks on the slider's background both lead to OnAgedChanged, which keeps the
 * age and switches the confirm button. Confirming stores the age, then closes the dialog, and the
 * close runs the callback.
 */
#include "ui/ZeltoAgeGate.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/services/DeviceServices.h"
#include "services/AgeGateController.h"
#include "ui/ScreenKit.h"

void ZeltoAgeGate::ShowAgeGate(engine::GameObject* parent, const std::string& url, std::function<void()> confirmCallback) {
    if (!AgeGateController::AgeGateOn()) {
        if (confirmCallback) confirmCallback();
        return;
    }
    ZeltoAgeGate* gate = ZeltoFloatDialog::Create<ZeltoAgeGate>(parent, "ZeltoAgeGate");
    if (!gate) {
        // A gate that cannot be made must not hold the game up; the age stays unknown.
        engine::Log::Error("ZeltoAgeGate: the dialog could not be made; going on without an age");
        if (confirmCallback) confirmCallback();
        return;
    }
    gate->afterCloseCallback = std::move(confirmCallback);
    gate->priacyUrl = url;
    gate->Show(true);
}

void ZeltoAgeGate::Start() {
    if (engine::Slider* s = uiSlider.Get()) s->onValueChanged.AddListener([this](float v) { OnAgedChanged(v); });
    ScreenKit::Wire(uiConfirmBtn, [this] { OnConfirmBtnClick(); });
    ScreenKit::Wire(uiPriacyBtn, [this] { OnPriacyBtnClick(); });
}

void ZeltoAgeGate::BeforeShow() {
    age = 0;
    // The knob too: a tap before this (in the gate's first frames) would leave it showing an age
    // that was not taken, and a tap on the same spot would then change nothing.
    if (engine::Slider* s = uiSlider.Get()) s->SetValueWithoutNotify(0);
    if (engine::Button* b = uiConfirmBtn.Get()) b->interactable = false;
    ScreenKit::SetText(uiAgeText, "0");
}

void ZeltoAgeGate::OnAgedChanged(float value) {
    // Rounds down to whole years: 0.255 gives 25, and anything under 0.01 gives 0, which counts as
    // no age and keeps the button off.
    age = static_cast<int>(std::floor(std::clamp(value, 0.0f, 1.0f) * 100.0f));
    ScreenKit::SetText(uiAgeText, std::to_string(age));
    if (engine::Button* b = uiConfirmBtn.Get()) b->interactable = age != 0;
}

void ZeltoAgeGate::OnBGClick(float localX) {
    const float x = std::clamp(localX, -kBackgroundHalfWidth, kBackgroundHalfWidth);
    // Maps -250..250 to 0..1: x = 125 gives 375 / 500 = 0.75, an age of 75.
    if (engine::Slider* s = uiSlider.Get()) s->SetValue((x + kBackgroundHalfWidth) / (2 * kBackgroundHalfWidth));
}

void ZeltoAgeGate::OnPointerClick(engine::PointerEventData& e) {
    engine::GameObject* bg = uiSliderBackground.Get();
    if (!bg || e.rawPointerPress != bg) return;
    engine::Vec2 local;
    // The point is local to the dialog's own rectangle, not the background's, so OnBGClick relies
    // on the background being centred on the dialog's origin.
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(gameObject()->transform(), e.position, engine::Canvas::CameraFor(gameObject()),
                                                                          local))
        return;
    engine::Log::Info("OnPointerClick evenData.position: (" + std::to_string(e.position.x) + ", " +
                      std::to_string(e.position.y) + "), localPosition: (" + std::to_string(local.x) + ", " +
                      std::to_string(local.y) + ")");
    OnBGClick(local.x);
}

void ZeltoAgeGate::OnPriacyBtnClick() {
    if (priacyUrl.empty()) return;
    // Only web pages: a link from outside must not start another program.
    if (priacyUrl.rfind("https://", 0) != 0 && priacyUrl.rfind("http://", 0) != 0) {
        engine::Log::Warning("ZeltoAgeGate: not a web page, not opened: " + priacyUrl);
        return;
    }
    if (openUrl) openUrl(priacyUrl);
    else platform::Device().OpenUrl(priacyUrl);
}

void ZeltoAgeGate::OnConfirmBtnClick() {
    // The object lives until the end of the frame after Close; a second tap in that time must not
    // store the age again.
    if (confirmed_) return;
    if (age == 0) {
        // A shake still short of its end (normalized time below 1) is left to finish instead of
        // starting over.
        if (engine::Animator* a = uiShakeAni.Get(); a && !(a->IsInState("Shake") && a->NormalizedTime() < 1)) a->Play("Shake");
        return;
    }
    ScreenKit::Click();
    confirmed_ = true;
    // Stored before Close, which runs the callback straight away: the callback may need the age.
    AgeGateController::SetUserAge(age);
    Close(true);
}

NF_LISTED_FIELDS_DEFINE(ZeltoAgeGate)
