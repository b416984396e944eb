#pragma once
// The target tip at the start of a daily challenge: what the round asks for, shown for two
// seconds while the round waits. However the tip goes (its own timer or the back key), the
// round goes on.
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFloatDialog.h"

class UITipTarget : public engine::FieldsT<UITipTarget, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipTarget";
    static constexpr const char* kResource = "ItemDailyQuestTip";
    static constexpr float kShowTime = 2.0f;

    engine::Ref<engine::Text> targetText;
    int modeId = 0;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("targetText", s.targetText...);
    }

    UITipTarget() = default;
    NF_LISTED_FIELDS(UITipTarget);

    void SetData(int mode);
    void CloseByDelay();
    void DoAfterClose() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CloseLater();
    void Unpause();
    bool paused_ = false;
};
