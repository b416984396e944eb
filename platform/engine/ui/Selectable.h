#pragma once
// Base of the controls (Button, Toggle, Slider): interactable, and a colour tint of the
// target graphic for its state (normal, pressed, disabled). A control is interactable
// when its own flag is on and no enclosing CanvasGroup is non-interactable.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerEventData.h"

namespace engine {

class Selectable : public FieldsT<Selectable>, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "Selectable";
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // empty: the Graphic on the same object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("interactable", s.interactable...);
        v("transition", s.transition...);
        v("normalColor", s.normalColor...);
        v("pressedColor", s.pressedColor...);
        v("disabledColor", s.disabledColor...);
        v("targetGraphic", s.targetGraphic...);
    }

    Selectable() = default;
    NF_LISTED_FIELDS(Selectable);

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    Graphic* graphic() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnEnable() override { UpdateTint(); }
    void OnDisable() override;
    void LateUpdate() override { UpdateTint(); }
    void UpdateTint();

private:
    bool pressed_ = false;
};

template <>
struct EnumNames<Selectable::Transition> {
    static constexpr std::pair<const char*, Selectable::Transition> kNames[] = {
        {"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}};
};

}  // namespace engine
