#pragma once
// The plain quit window the back key opens on the home screen when no house ad is offered:
// "Exit" sends the app to the background (it is never killed, so nothing unsaved is lost),
// "Cancel" only closes. Made from the template "ZeltoQuitWindow".
#include "platform/engine/ui/Button.h"
#include "ui/ZeltoFloatDialog.h"

class ZeltoQuitWindow : public engine::FieldsT<ZeltoQuitWindow, ZeltoFloatDialog> {
public:
    static constexpr const char* kTypeName = "ZeltoQuitWindow";

    engine::Ref<engine::Button> btnExit;
    engine::Ref<engine::Button> btnCancel;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("btnExit", s.btnExit...);
        v("btnCancel", s.btnCancel...);
    }

    ZeltoQuitWindow() = default;
    NF_LISTED_FIELDS(ZeltoQuitWindow);

    void Exit();
    void Cancel();

protected:
    void Start() override;
};
