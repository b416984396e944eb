#pragma once
// Makes its toggles exclusive: at most one on (exactly one, once one was switched on,
// unless allowSwitchOff).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"

namespace engine {

class Toggle;

class ToggleGroup : public FieldsT<ToggleGroup> {
public:
    static constexpr const char* kTypeName = "ToggleGroup";
    bool allowSwitchOff = false;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("allowSwitchOff", s.allowSwitchOff...);
    }

    ToggleGroup() = default;
    NF_LISTED_FIELDS(ToggleGroup);

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches every other toggle of the group off (with their change events).
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<Toggle*> Toggles() const;


private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
