#pragma once
// Today's task: win one of today's challenges. Go closes the tip (and the view it opened
// over) and shows today's three challenges; the tip counts as seen for today once opened.
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "ui/UIFloatDialog.h"

class UITipDailyTask : public engine::FieldsT<UITipDailyTask, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipDailyTask";
    static constexpr const char* kResource = "UITipDailyTask";

    engine::Ref<engine::Button> confirmBtn;
    engine::Ref<engine::Button> closeBtn;
    // Shown instead of the task's text once today's task is done.
    engine::Ref<engine::GameObject> goTaskDone;
    engine::Ref<engine::GameObject> goTaskOpen;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("confirmBtn", s.confirmBtn...);
        v("closeBtn", s.closeBtn...);
        v("goTaskDone", s.goTaskDone...);
        v("goTaskOpen", s.goTaskOpen...);
    }

    UITipDailyTask() = default;
    NF_LISTED_FIELDS(UITipDailyTask);

    void OnBtnShowUITipChallengeMode();
    void OnBtnClose();

protected:
    void Start() override;
};
