#pragma once
// The rating prompt: five stars; choosing one lights the stars up to it, one per frame, and
// closes the prompt, which hands the number (0 when closed without a choice) to its callback.
#include <functional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Button.h"
#include "ui/UIFloatDialog.h"

class UITipRate : public engine::FieldsT<UITipRate, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipRate";

    std::function<void(int)> rateCallback;
    int num = 0;
    std::vector<engine::Ref<engine::GameObject>> stars;
    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Button> closeButton;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("stars", s.stars...);
        v("buttons", s.buttons...);
        v("closeButton", s.closeButton...);
    }

    UITipRate() = default;
    NF_LISTED_FIELDS(UITipRate);

    void BeforeShow() override;
    void AfterClose() override;
    void OnBtnStarClick(engine::Button* btn);
    void SetStar(int num);
    void OnBtnClose();

protected:
    void Start() override;

private:
    engine::Routine LightStars(int count);
    bool choosing_ = false;
};
