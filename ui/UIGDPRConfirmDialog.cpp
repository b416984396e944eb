#include "ui/UIGDPRConfirmDialog.h"

#include "services/DataGDPRConfirm.h"
#include "ui/ScreenFields.h"
#include "ui/ScreenKit.h"

void UIGDPRConfirmDialog::Load(const nlohmann::json& f, engine::PrefabContext& ctx) {
    UIDialog::Load(f, ctx);
    ScreenFields::One(f, ctx, "mScrollRect", mScrollRect);
    ScreenFields::One(f, ctx, "mDisagreeBtn", mDisagreeBtn);
    ScreenFields::One(f, ctx, "mAgreeBtn", mAgreeBtn);
}

void UIGDPRConfirmDialog::RemapReferences(const engine::CloneMap& map) {
    UIDialog::RemapReferences(map);
    map.Remap(mScrollRect);
    map.Remap(mDisagreeBtn);
    map.Remap(mAgreeBtn);
}

void UIGDPRConfirmDialog::Start() {
    // No scrolling while the dialog grows in.
    if (engine::ScrollRect* scroll = mScrollRect.Get()) scroll->vertical = false;
    ScreenKit::Wire(mDisagreeBtn, [this] { ClickDisagree(); });
    ScreenKit::Wire(mAgreeBtn, [this] { ClickAgree(); });
}

void UIGDPRConfirmDialog::AfterShow() {
    if (engine::ScrollRect* scroll = mScrollRect.Get()) scroll->vertical = true;
}

void UIGDPRConfirmDialog::Answer(bool agree) {
    if (IsClosing()) return;
    ScreenKit::Click();
    DataGDPRConfirm::Instance().Answer(agree);
    Close(true);
}

void UIGDPRConfirmDialog::ClickDisagree() { Answer(false); }
void UIGDPRConfirmDialog::ClickAgree() { Answer(true); }
