#pragma once
// The rating prompt: five stars; choosing one lights the stars up to it, one per frame, and
// closes the prompt, which hands the number (0 when closed without a choice) to its callback.
#include <functional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Button.h"
#include "ui/UIFloatDialog.h"

class UITipRate : public engine::ComponentT<UITipRate, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipRate";

    std::function<void(int)> rateCallback;
    int num = 0;
    std::vector<engine::Ref<engine::GameObject>> stars;
    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Button> closeButton;

    UITipRate() = default;
    UITipRate(const UITipRate& o) : ComponentT(o), stars(o.stars), buttons(o.buttons), closeButton(o.closeButton) {}

    void BeforeShow() override;
    void AfterClose() override;
    void OnBtnStarClick(engine::Button* btn);
    void SetStar(int num);
    void OnBtnClose();

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    engine::Routine LightStars(int count);
    bool choosing_ = false;
};
