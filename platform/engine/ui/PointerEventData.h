#pragma once
// What a pointer handler is told, and the handler interfaces. A component receives an
// event by implementing the interface; the EventSystem delivers it to the object under
// the pointer or, when that object has no such handler, to its nearest parent that has.
// Object pointers are valid for the duration of the call.
#include "platform/engine/Math.h"

namespace engine {

class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Vec2 screenPosition;
    Vec3 worldPosition;
    int sortingOrder = 0;
    bool isValid() const { return gameObject != nullptr; }
};

enum class InputButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the previous event of this pointer
    InputButton button = InputButton::Left;
    int clickCount = 0;  // presses on the same object less than 0.3 s apart
    double clickTime = 0;

    GameObject* pointerEnter = nullptr;     // object the pointer is over
    GameObject* pointerPress = nullptr;     // object that took the press
    GameObject* rawPointerPress = nullptr;  // object hit by the press, handler or not
    GameObject* pointerDrag = nullptr;      // object receiving drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // an IInitializePotentialDragHandler may clear it
    bool used = false;
    void Use() { used = true; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

}  // namespace engine
