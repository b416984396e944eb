/*
 * Lets the player pick a star, lights the stars up to it and closes. The choice passes from
 * OnBtnStarClick through SetStar, which stores it in num, to AfterClose, which reports it.
 */
#include "ui/UITipRate.h"

#include <string>

#include "ui/ScreenKit.h"
#include "services/ServiceHub.h"

void UITipRate::Start() {
    for (auto& s : stars)
        if (engine::GameObject* go = s.Get()) go->SetActive(false);
    for (auto& b : buttons) {
        engine::Button* btn = b.Get();
        ScreenKit::Wire(b, [this, btn] { OnBtnStarClick(btn); });
    }
    ScreenKit::Wire(closeButton, [this] { OnBtnClose(); });
}

void UITipRate::BeforeShow() {
    // Offered once: the prompt counts as shown from here.
    Services().rating->SetRated(true);
}

// The position in buttons is the rating, so the list must be in star order: the button at index 2
// gives 3.
void UITipRate::OnBtnStarClick(engine::Button* btn) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (btn && buttons[i].Get() == btn) {
            SetStar(static_cast<int>(i) + 1);
            return;
        }
}

void UITipRate::SetStar(int count) {
    // One choice per prompt: a second tap while the stars light up changes nothing.
    if (choosing_ || IsClosing()) return;
    choosing_ = true;
    engine::Log::Info("SetStar: " + std::to_string(count));
    num = count;
    StartRoutine(LightStars(count));
}

engine::Routine UITipRate::LightStars(int count) {
    // Also bounded by the stars present: a count of 5 with three stars lights three, while num
    // stays 5.
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        if (engine::GameObject* go = stars[i].Get()) go->SetActive(true);
        co_await engine::NextFrame();
    }
    co_await engine::WaitSeconds(0.1f);
    Close(true);
}

void UITipRate::OnBtnClose() {
    if (IsClosing()) return;
    ScreenKit::Click();
    Close(true);
}

void UITipRate::AfterClose() {
    if (rateCallback) rateCallback(num);
}

NF_LISTED_FIELDS_DEFINE(UITipRate)
