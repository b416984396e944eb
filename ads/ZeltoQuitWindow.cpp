/*
 * Wires both buttons in Start; each path closes the window, and Exit then also sends the app to
 * the background.
 */
#include "ads/ZeltoQuitWindow.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Prefab.h"
#include "services/Utils.h"

void ZeltoQuitWindow::Start() {
    engine::Ref<ZeltoQuitWindow> self = this;
    if (engine::Button* b = btnExit.Get())
        b->onClick.AddListener([self] {
            // The listener holds a Ref, not a bare pointer, and checks it at press time.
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

NF_LISTED_FIELDS_DEFINE(ZeltoQuitWindow)
