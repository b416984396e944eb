#include "ui/ZeltoFloatDialog.h"

void ZeltoFloatDialog::Show(bool playAnim) {
    if (!IsAlive(this)) return;
    gameObject()->SetAsLastSibling();
    ZeltoView::Show(playAnim);
}

void ZeltoFloatDialog::Close(bool playAnim) {
    // Closing twice would run the after-close callback of a dialog already on its way out.
    if (!IsAlive(this)) return;
    DoAfterClose();
}

void ZeltoFloatDialog::DoAfterClose() {
    gameObject()->SetActive(false);
    SignOutOfFloatParent(floatParentDialog);
    // Marked first (the object goes at the end of the frame): a callback that closes the
    // dialog again finds it gone.
    engine::GameObject::Destroy(gameObject());
    RunOnce(afterCloseCallback);
    AfterClose();
}

NF_LISTED_FIELDS_DEFINE(ZeltoFloatDialog)
