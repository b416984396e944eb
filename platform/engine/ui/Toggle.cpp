/*
 * Keeps a switch's state, its graphic and its group in step. Clicks and the public setters go
 * through Set, which stores the state, consults an active group, refreshes the graphic and calls
 * the listeners last. OnEnable registers with the group; OnDisable and the destructor take the
 * toggle out again.
 */
#include "platform/engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    // An inactive toggle just remembers the group; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::LateUpdate() {
    // Template fields write isOn_ without going through Set, so the graphic is brought in line
    // here as well.
    Selectable::LateUpdate();
    ShowGraphic();
}

void Toggle::Set(bool on, bool notify) {
    bool before = isOn_;
    // Stored before the group is asked, or AnyTogglesOn would count this toggle's old state.
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle on in a group that may not be empty stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    // A refused switch-off has put isOn_ back to true, so it equals the old state and no event is
    // sent.
    if (before != isOn_ && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

NF_LISTED_FIELDS_DEFINE(Toggle)

}  // namespace engine
