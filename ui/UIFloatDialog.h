#pragma once
// A dialog made from a template over the current top view: it becomes that view's float
// son and the new top, gives the top back when it closes, and is destroyed at the end of
// its closing sequence. The back key always closes it.
#include "ui/UIDialog.h"

class UIFloatDialog : public engine::FieldsT<UIFloatDialog, UIDialog> {
public:
    static constexpr const char* kTypeName = "UIFloatDialog";

    // The view that was on top when this dialog opened.
    engine::Ref<ZeltoView> floatParentDialog;

    // Nothing of its own comes from a template: the float parent is whoever is on top.
    template <class V, class... S>
    static void Fields(V&&, S&...) {}

    UIFloatDialog() = default;
    NF_LISTED_FIELDS(UIFloatDialog);

    ZeltoView* FloatParent() const { return Alive(floatParentDialog); }

    void SignInFloatParentDialog(ZeltoView* parent) override { floatParentDialog = parent; }
    void MakeRelationship() override { MakeFloatRelationship(floatParentDialog); }
    void AdaptiveScreen() override {}
    void Show(bool playAnim) override;
    void DoSignOut() override { SignOutOfFloatParent(floatParentDialog); }
    void DoAfterClose() override;
    void BackKey() override { Close(true); }
};
