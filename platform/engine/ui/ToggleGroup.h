#pragma once
// Makes its toggles exclusive: at most one on (exactly one, once one was switched on,
// unless allowSwitchOff).
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public ComponentT<ToggleGroup> {
public:
    static constexpr const char* kTypeName = "ToggleGroup";
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : ComponentT(o), allowSwitchOff(o.allowSwitchOff) {}

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches every other toggle of the group off (with their change events).
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<Toggle*> Toggles() const;

    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
