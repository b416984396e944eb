/*
 * Declares a control that keeps one float, together with the names its directions go by. SetValue,
 * SetValueWithoutNotify and SetNormalizedValue end in the private Set, whose flag says whether
 * listeners are to hear of the change. The direction is split by two small helpers into an axis
 * and a sign, so geometry code can treat the four cases alike.
 */
#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider.
// The fill rect's anchors and the handle's anchors follow the value.
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class Slider : public FieldsT<Slider, Selectable>, public IDragHandler, public IInitializePotentialDragHandler {
public:
    static constexpr const char* kTypeName = "Slider";
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;
    UIEvent<float> onValueChanged;

    // "value" is clamped into [minValue, maxValue] once the template is read.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        // The members come as a pack: with no object the visitor gets just the names, with one or
        // more it gets that member of each.
        v("minValue", s.minValue...);
        v("maxValue", s.maxValue...);
        v("wholeNumbers", s.wholeNumbers...);
        v("direction", s.direction...);
        v("value", s.value_...);
        v("fillRect", s.fillRect...);
        v("handleRect", s.handleRect...);
    }

    Slider() = default;
    NF_LISTED_FIELDS(Slider);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    // The fraction is clamped first: with limits 10 and 30, 0.25 sets 15 and 1.5 sets 30.
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Clamp01(n)); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // Opts this press out of the drag threshold, so that small movements can already move the
    // value.
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& e);
    void UpdateVisuals();
    // True where the value grows against the axis; BottomToTop counts as forward, so TopToBottom
    // is reversed.
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    // 0 is horizontal, 1 vertical. The conditional binds looser than ||, so both comparisons
    // together form its test.
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    float value_ = 0;
};

template <>
struct EnumNames<Slider::Direction> {
    static constexpr std::pair<const char*, Slider::Direction> kNames[] = {
        {"LeftToRight", Slider::Direction::LeftToRight},
        {"RightToLeft", Slider::Direction::RightToLeft},
        {"BottomToTop", Slider::Direction::BottomToTop},
        {"TopToBottom", Slider::Direction::TopToBottom}};
};

}  // namespace engine
