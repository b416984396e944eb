#include "ads/ZeltoQuitWindow.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Prefab.h"
#include "services/Utils.h"

void ZeltoQuitWindow::Load(const nlohmann::json& f, engine::PrefabContext& ctx) {
    if (auto it = f.find("btnExit"); it != f.end()) ctx.Bind(btnExit, *it);
    if (auto it = f.find("btnCancel"); it != f.end()) ctx.Bind(btnCancel, *it);
}

void ZeltoQuitWindow::RemapReferences(const engine::CloneMap& map) {
    map.Remap(btnExit);
    map.Remap(btnCancel);
}

void ZeltoQuitWindow::Start() {
    engine::Ref<ZeltoQuitWindow> self = this;
    if (engine::Button* b = btnExit.Get())
        b->onClick.AddListener([self] {
            if (ZeltoQuitWindow* w = self.Get(); w && IsAlive(w)) w->Exit();
        });
    if (engine::Button* b = btnCancel.Get())
        b->onClick.AddListener([self] {
            if (ZeltoQuitWindow* w = self.Get(); w && IsAlive(w)) w->Cancel();
        });
}

void ZeltoQuitWindow::Exit() {
    Close(true);
    Utils::SentToBack();
}

void ZeltoQuitWindow::Cancel() { Close(true); }
