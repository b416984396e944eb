/*
 * Brings a floating dialog to the front each time it is shown and destroys its object once closing
 * ends.
 */
#include "ui/UIFloatDialog.h"

void UIFloatDialog::Show(bool playAnim) {
    if (!IsAlive(this)) return;
    // Drawn over its siblings.
    gameObject()->SetAsLastSibling();
    UIDialog::Show(playAnim);
}

void UIFloatDialog::DoAfterClose() { engine::GameObject::Destroy(gameObject()); }

NF_LISTED_FIELDS_DEFINE(UIFloatDialog)
