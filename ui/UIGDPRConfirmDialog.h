#pragma once
// The one-time data-consent question. The text scrolls once the dialog is up; "Agree" and
// "Disagree" record the answer (and open or close analytics). Only an answer counts: the back
// key does nothing, and a game ended before an answer asks again at the next start.
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/UIFloatDialog.h"

class UIGDPRConfirmDialog : public engine::FieldsT<UIGDPRConfirmDialog, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UIGDPRConfirmDialog";

    engine::Ref<engine::ScrollRect> mScrollRect;
    engine::Ref<engine::Button> mDisagreeBtn;
    engine::Ref<engine::Button> mAgreeBtn;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("mScrollRect", s.mScrollRect...);
        v("mDisagreeBtn", s.mDisagreeBtn...);
        v("mAgreeBtn", s.mAgreeBtn...);
    }

    UIGDPRConfirmDialog() = default;
    NF_LISTED_FIELDS(UIGDPRConfirmDialog);

    void AfterShow() override;
    void BackKey() override {}
    void ClickDisagree();
    void ClickAgree();

protected:
    void Start() override;

private:
    void Answer(bool agree);
};
