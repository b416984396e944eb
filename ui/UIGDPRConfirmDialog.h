#pragma once
// The one-time data-consent question. The text scrolls once the dialog is up; "Agree" and
// "Disagree" record the answer (and open or close analytics). Only an answer counts: the back
// key does nothing, and a game ended before an answer asks again at the next start.
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/UIFloatDialog.h"

class UIGDPRConfirmDialog : public engine::ComponentT<UIGDPRConfirmDialog, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UIGDPRConfirmDialog";

    engine::Ref<engine::ScrollRect> mScrollRect;
    engine::Ref<engine::Button> mDisagreeBtn;
    engine::Ref<engine::Button> mAgreeBtn;

    UIGDPRConfirmDialog() = default;
    UIGDPRConfirmDialog(const UIGDPRConfirmDialog& o)
        : ComponentT(o), mScrollRect(o.mScrollRect), mDisagreeBtn(o.mDisagreeBtn), mAgreeBtn(o.mAgreeBtn) {}

    void AfterShow() override;
    void BackKey() override {}
    void ClickDisagree();
    void ClickAgree();

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    void Answer(bool agree);
};
