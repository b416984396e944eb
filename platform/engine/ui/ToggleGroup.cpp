/*
 * Keeps a list of toggles and switches the others off when one reports that it is on. Toggles call
 * in from their own Set and enable code; the group answers by changing their state directly.
 * Queries run over a fresh list of the live toggles, in the order they registered.
 */
#include "platform/engine/ui/ToggleGroup.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/ui/Toggle.h"

namespace engine {

// Callers loop over this copy, so a listener that registers or unregisters a toggle does not
// disturb their iteration.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    // Registering twice has no effect, so a toggle's position stays that of its first
    // registration.
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // References whose toggle is gone are swept out in the same step.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r.Get() || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    for (Toggle* t : Toggles()) {
        if (t == on || !t->isOn_) continue;
        // Written directly, since Set would consult this group again.
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->isOn_) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn_) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Without this, Set would find no toggle on after the last one went off and would switch it
    // back on.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->Set(false, sendCallback);
    allowSwitchOff = keep;
}

NF_LISTED_FIELDS_DEFINE(ToggleGroup)

}  // namespace engine
