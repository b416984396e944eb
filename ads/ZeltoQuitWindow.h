#pragma once
// The plain quit window the back key opens on the home screen when no house ad is offered:
// "Exit" sends the app to the background (it is never killed, so nothing unsaved is lost),
// "Cancel" only closes. Made from the template "ZeltoQuitWindow".
#include "platform/engine/ui/Button.h"
#include "ui/ZeltoFloatDialog.h"

class ZeltoQuitWindow : public engine::ComponentT<ZeltoQuitWindow, ZeltoFloatDialog> {
public:
    static constexpr const char* kTypeName = "ZeltoQuitWindow";

    engine::Ref<engine::Button> btnExit;
    engine::Ref<engine::Button> btnCancel;

    ZeltoQuitWindow() = default;
    ZeltoQuitWindow(const ZeltoQuitWindow& o) : ComponentT(o), btnExit(o.btnExit), btnCancel(o.btnCancel) {}

    void Exit();
    void Cancel();

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
};
