/*
 * Holds the text still while the dialog opens, lets it scroll afterwards, and turns either button
 * into one recorded answer followed by an animated close.
 */
#include "ui/UIGDPRConfirmDialog.h"

#include "services/DataGDPRConfirm.h"
#include "ui/ScreenKit.h"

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
    // The buttons can still be pressed during the closing animation; without this check a second
    // press would record another answer.
    if (IsClosing()) return;
    ScreenKit::Click();
    DataGDPRConfirm::Instance().Answer(agree);
    Close(true);
}

void UIGDPRConfirmDialog::ClickDisagree() { Answer(false); }
void UIGDPRConfirmDialog::ClickAgree() { Answer(true); }

NF_LISTED_FIELDS_DEFINE(UIGDPRConfirmDialog)
