#pragma once
// Routes raw pointer input to UI objects. The enabled EventSystem of the running App is
// its PointerRouter and EventSystem::current().
//
// Per pointer: a press goes to the topmost raycast target's first IPointerDownHandler
// (bubbling up the parents); the object that took it (or, without a down handler, the
// first click handler) receives the release. A drag begins once the pointer has moved
// more than pixelDragThreshold pixels from the press; the drag goes to the first
// IDragHandler above the pressed object (looked up again at the start of the drag if
// that one has been disabled meanwhile). A release over the pressed object is a click,
// unless a drag began. Enter/exit follow the object under the pointer.
#include <unordered_map>

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public FieldsT<EventSystem>, public PointerRouter {
public:
    static constexpr const char* kTypeName = "EventSystem";
    static EventSystem* current();

    int pixelDragThreshold = 10;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("pixelDragThreshold", s.pixelDragThreshold...);
    }

    EventSystem() = default;
    NF_LISTED_FIELDS(EventSystem);
    ~EventSystem() override;

    void Route(const PointerInput& input) override;
    // Topmost raycast target under a screen point of this object's scene.
    RaycastResult RaycastAt(Vec2 screen) const;
    // True while the pointer (any pointer for -1) is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;


protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        bool useDragThreshold = true;
        Vec2 position, pressPosition, delta;
        Ref<GameObject> enter, press, rawPress, drag, lastClickObject;
        RaycastResult pressRaycast;
        Ref<GameObject> pressRaycastObject;
        int clickCount = 0;
        double clickTime = -1;
    };
    PointerEventData MakeData(int id, const PointerState& s, const RaycastResult& current) const;
    void UpdateHover(int id, PointerState& s, const RaycastResult& hit);
    void Release(int id, PointerState& s, const RaycastResult& hit, bool cancelled);
    std::unordered_map<int, PointerState> pointers_;
};

}  // namespace engine
