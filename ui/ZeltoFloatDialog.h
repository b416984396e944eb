#pragma once
// The support library's floating dialog: no animation, made from a template over the
// current top view, destroyed when it closes.
#include <string_view>

#include "ui/UIDialog.h"
#include "ui/ZeltoView.h"

class ZeltoFloatDialog : public engine::FieldsT<ZeltoFloatDialog, ZeltoView> {
public:
    static constexpr const char* kTypeName = "ZeltoFloatDialog";

    engine::Ref<ZeltoView> floatParentDialog;

    // The parent is whoever opens it; nothing of its own comes from the template.
    template <class V, class... S>
    static void Fields(V&&, S&...) {}

    ZeltoFloatDialog() = default;
    NF_LISTED_FIELDS(ZeltoFloatDialog);

    template <class T>
    static T* Create(engine::GameObject* parent, std::string_view name = {}) {
        return UIDialog::CreateFromTemplate<T>(parent, name);
    }

    ZeltoView* FloatParent() const { return Alive(floatParentDialog); }

    void SignInFloatParentDialog(ZeltoView* parent) override { floatParentDialog = parent; }
    void MakeRelationship() override { MakeFloatRelationship(floatParentDialog); }
    void AdaptiveScreen() override {}
    void Show(bool playAnim) override;
    void Close(bool playAnim) override;
    void DoAfterClose() override;
};
