#pragma once
// A viewport onto a larger content object moved by dragging. Content past an end is
// pulled back (Elastic: with a rubber-band resistance while dragged and a spring of
// `elasticity` seconds after; Clamped: never past); after a drag the content keeps
// moving with its release velocity, decaying by decelerationRate per second (inertia).
// Switching the component off stops it taking drags (they then go to the parents).
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public FieldsT<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static constexpr const char* kTypeName = "ScrollRect";
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<GameObject> content;
    Ref<GameObject> viewport;  // empty: this object
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vec2 velocity{0, 0};  // viewport units per second
    UIEvent<Vec2> onValueChanged;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("content", s.content...);
        v("viewport", s.viewport...);
        v("horizontal", s.horizontal...);
        v("vertical", s.vertical...);
        v("movementType", s.movementType...);
        v("elasticity", s.elasticity...);
        v("inertia", s.inertia...);
        v("decelerationRate", s.decelerationRate...);
    }

    ScrollRect() = default;
    NF_LISTED_FIELDS(ScrollRect);

    // 0 at the left / bottom end, 1 at the right / top end.
    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    void StopMovement() { velocity = {0, 0}; }
    bool isDragging() const { return dragging_; }

    // Content and viewport rectangles in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override { velocity = {0, 0}; }
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    GameObject* view() const;
    // How far the content must move (viewport units) to be back within its limits.
    Vec2 Offset(const Rect& content) const;
    void MoveContent(Vec2 viewDelta);
    Rect AdjustedContent() const;  // content grown to at least the view's size
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;  // min corner of the content bounds at the start of the drag
    Vec2 prevMin_;
    bool hasPrev_ = false;
};

template <>
struct EnumNames<ScrollRect::MovementType> {
    static constexpr std::pair<const char*, ScrollRect::MovementType> kNames[] = {
        {"Unrestricted", ScrollRect::MovementType::Unrestricted},
        {"Elastic", ScrollRect::MovementType::Elastic},
        {"Clamped", ScrollRect::MovementType::Clamped}};
};

}  // namespace engine
