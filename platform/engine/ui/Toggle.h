#pragma once
// An on/off switch. A click flips it (while interactable); in a ToggleGroup switching
// one on switches the others off, and the last one on stays on unless the group allows
// switching off. `graphic` (the check mark) is shown only while on.
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public ComponentT<Toggle, Selectable>, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Toggle";
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    Toggle() = default;
    Toggle(const Toggle& o) : ComponentT(o), graphic(o.graphic), isOn_(o.isOn_), group_(o.group_) {}
    ~Toggle() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;
    void RemapReferences(const CloneMap& map) override;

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
