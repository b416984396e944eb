#pragma once
// An on/off switch. A click flips it (while interactable); in a ToggleGroup switching
// one on switches the others off, and the last one on stays on unless the group allows
// switching off. `graphic` (the check mark) is shown only while on.
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public FieldsT<Toggle, Selectable>, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Toggle";
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("graphic", s.graphic...);
        v("isOn", s.isOn_...);
        v("group", s.group_...);
    }

    Toggle() = default;
    NF_LISTED_FIELDS(Toggle);
    ~Toggle() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
