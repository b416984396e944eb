/*
 * Wires the close button at start; a press while already closing is ignored.
 */
#include "levels/UITipCalendar.h"

#include "ui/ScreenKit.h"

void UITipCalendar::Start() {
    UIFloatDialog::Start();
    ScreenKit::Wire(closeBtn, [this] {
        if (IsClosing()) return;
        ScreenKit::CloseSound();
        Close(true);
    });
}

NF_LISTED_FIELDS_DEFINE(UITipCalendar)
