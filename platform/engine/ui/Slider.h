#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider.
// The fill rect's anchors and the handle's anchors follow the value.
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class Slider : public ComponentT<Slider, Selectable>, public IDragHandler, public IInitializePotentialDragHandler {
public:
    static constexpr const char* kTypeName = "Slider";
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;
    UIEvent<float> onValueChanged;

    Slider() = default;
    Slider(const Slider& o)
        : ComponentT(o), direction(o.direction), minValue(o.minValue), maxValue(o.maxValue),
          wholeNumbers(o.wholeNumbers), fillRect(o.fillRect), handleRect(o.handleRect), value_(o.value_) {}

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Clamp01(n)); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& e);
    void UpdateVisuals();
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    float value_ = 0;
};

}  // namespace engine
