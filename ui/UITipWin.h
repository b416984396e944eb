#pragma once
// The end of a daily challenge: the mode, the progress towards its target and, after a win,
// the reward; a retry or the way back to the calendar. The back key is ignored.
#include <optional>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "progress/DataReward.h"
#include "ui/UIFloatDialog.h"

class UITipWin : public engine::FieldsT<UITipWin, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipWin";

    engine::Ref<engine::Button> btnDailyInformation;
    engine::Ref<engine::Button> btnRestart;  // may be absent
    engine::Ref<engine::Button> btnHome;     // may be absent
    engine::Ref<engine::Image> imgModeIcon;
    engine::Ref<engine::Image> imgRewardIcon;
    engine::Ref<engine::Text> textRewardCount;
    engine::Ref<engine::Text> textProgress;
    int modeId = 0;
    int collectedCount = 0;
    int targetCount = 0;
    bool isWin = false;
    std::optional<DataReward> reward;  // none on a loss
    engine::Ref<engine::GameObject> particleEffect;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("btnDailyInformation", s.btnDailyInformation...);
        v("btnRestart", s.btnRestart...);
        v("btnHome", s.btnHome...);
        v("imgModeIcon", s.imgModeIcon...);
        v("imgRewardIcon", s.imgRewardIcon...);
        v("textRewardCount", s.textRewardCount...);
        v("textProgress", s.textProgress...);
        v("particleEffect", s.particleEffect...);
    }

    UITipWin() = default;
    NF_LISTED_FIELDS(UITipWin);

    void SetData(int modeId, int collectedCount, int targetCount, bool isWin, std::optional<DataReward> reward);
    void BackKey() override {}

    void OnBtnRestartGame();
    void BackToUIDailyChallenge();
    void OnBtnShowUIHome();
    void OnBtnClose();

protected:
    void Start() override;

private:
    // Leaves the game screen for `target` when the closing begins.
    void LeaveTo(std::function<ZeltoView*()> target);
    bool busy_ = false;
};
