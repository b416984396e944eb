/*
 * Turns raw pointer input into enter, exit, press, click, drag and drop calls on UI objects.
 * Enabling an EventSystem makes it both current() and the App's router. Route then raycasts at the
 * pointer, updates the hover chain and runs the press, move or release step. What one event leaves
 * for the next is kept per pointer id in pointers_, where objects are held through Ref and fetched
 * with Get when needed.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/ExecuteEvents.h"
#include "platform/engine/ui/GraphicRaycaster.h"

namespace engine {
namespace {
EventSystem* g_current = nullptr;
constexpr double kMultiClickSeconds = 0.3;

std::vector<GameObject*> Chain(GameObject* g) {
    std::vector<GameObject*> out;
    for (; g; g = g->parent()) out.push_back(g);
    return out;
}
}  // namespace

EventSystem* EventSystem::current() { return g_current; }

EventSystem::~EventSystem() {
    if (g_current == this) g_current = nullptr;
    if (App* app = App::Current(); app && app->pointerRouter() == this) app->SetPointerRouter(nullptr);
}

void EventSystem::OnEnable() {
    // The system enabled last takes over from an earlier one.
    g_current = this;
    if (App* app = App::Current()) app->SetPointerRouter(this);
}

void EventSystem::OnDisable() {
    // Another system may have taken over since, so each role is given up only if this one still
    // holds it.
    if (g_current == this) g_current = nullptr;
    if (App* app = App::Current(); app && app->pointerRouter() == this) app->SetPointerRouter(nullptr);
    // Presses and drags in progress are dropped without any up, end-drag or exit call.
    pointers_.clear();
}

RaycastResult EventSystem::RaycastAt(Vec2 screen) const {
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene) scene = Scene::Current();
    return scene ? GraphicRaycaster::Raycast(*scene, screen) : RaycastResult{};
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // A negative id matches every pointer; otherwise only the given one counts.
    for (auto& [id, s] : pointers_)
        if ((pointerId < 0 || id == pointerId) && s.enter) return true;
    return false;
}

PointerEventData EventSystem::MakeData(int id, const PointerState& s, const RaycastResult& current) const {
    PointerEventData e;
    e.pointerId = id;
    e.position = s.position;
    e.pressPosition = s.pressPosition;
    e.delta = s.delta;
    e.clickCount = s.clickCount;
    e.clickTime = s.clickTime;
    e.pointerEnter = s.enter.Get();
    e.pointerPress = s.press.Get();
    e.rawPointerPress = s.rawPress.Get();
    e.pointerDrag = s.drag.Get();
    e.pointerCurrentRaycast = current;
    e.pointerPressRaycast = s.pressRaycast;
    e.pointerPressRaycast.gameObject = s.pressRaycastObject.Get();
    // The graphic goes with the pressed object, so it is cleared once that object can no longer be
    // had.
    if (!e.pointerPressRaycast.gameObject) e.pointerPressRaycast.graphic = nullptr;
    e.dragging = s.dragging;
    e.eligibleForClick = s.eligibleForClick;
    e.useDragThreshold = s.useDragThreshold;
    return e;
}

void EventSystem::UpdateHover(int id, PointerState& s, const RaycastResult& hit) {
    GameObject* old = s.enter.Get();
    GameObject* now = hit.gameObject;
    if (old == now) return;
    // Exit the objects left behind and enter the new ones, below their common ancestor.
    std::vector<GameObject*> oldChain = Chain(old), newChain = Chain(now);
    // Moving from C to D, both children of B, exits C and enters D while B and its parents hear
    // nothing. With no shared ancestor, or nothing under the pointer, common stays null and the
    // whole old chain is exited.
    GameObject* common = nullptr;
    for (GameObject* g : oldChain)
        if (std::find(newChain.begin(), newChain.end(), g) != newChain.end()) {
            common = g;
            break;
        }
    PointerEventData e = MakeData(id, s, hit);
    for (GameObject* g : oldChain) {
        if (g == common) break;
        ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    }
    // Changed only after the exit calls, whose event data still names the old object; the enter
    // calls see the new one.
    s.enter = now;
    e.pointerEnter = now;
    // Enter calls run from the deepest object upwards, as the exit calls do.
    for (GameObject* g : newChain) {
        if (g == common) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    }
}

void EventSystem::Route(const PointerInput& input) {
    // Creates a default state the first time a pointer id is seen.
    PointerState& s = pointers_[input.pointerId];
    const int id = input.pointerId;
    // The stored position may belong to an earlier touch, so a press starts with no movement.
    s.delta = input.phase == PointerPhase::Down ? Vec2{0, 0} : input.position - s.position;
    s.position = input.position;
    RaycastResult hit = RaycastAt(input.position);
    GameObject* over = hit.gameObject;

    switch (input.phase) {
        case PointerPhase::Down: {
            // Passing true for cancelled lets the old press end without a click or a drop.
            if (s.pressed) Release(id, s, hit, true);  // a lost release: finish the old press first
            UpdateHover(id, s, hit);
            s.pressed = true;
            s.dragging = false;
            s.eligibleForClick = true;
            s.useDragThreshold = true;
            s.pressPosition = input.position;
            s.pressRaycast = hit;
            s.pressRaycastObject = over;
            s.rawPress = over;
            PointerEventData e = MakeData(id, s, hit);
            GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
                over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
            double now = Time::time();
            // Time is measured from press to press on the same object: presses at 1.0, 1.2 and 1.6
            // seconds count 1, 2 and 1, since the last gap exceeds 0.3.
            if (pressed && pressed == s.lastClickObject.Get() && now - s.clickTime < kMultiClickSeconds)
                ++s.clickCount;
            else
                s.clickCount = 1;
            s.clickTime = now;
            s.lastClickObject = pressed;
            s.press = pressed;
            // Looked up separately from the press, so a button inside a draggable parent can take
            // the press while the parent takes the drag.
            s.drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
            if (GameObject* d = s.drag.Get()) {
                PointerEventData pe = MakeData(id, s, hit);
                ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                    d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pe); });
                // The handler can clear the flag in its event data to make the drag begin on the
                // next move, however small.
                s.useDragThreshold = pe.useDragThreshold;
            }
            break;
        }
        case PointerPhase::Move: {
            UpdateHover(id, s, hit);
            if (!s.pressed) break;
            if (!s.dragging) {
                float moved = (input.position - s.pressPosition).Length();
                // Distance is measured from the press, not the last move, and must exceed the
                // threshold: at 10, exactly 10 pixels does not start a drag.
                if (!s.useDragThreshold || moved > static_cast<float>(pixelDragThreshold)) {
                    // The drag handler found at the press may have been switched off since.
                    if (!ExecuteEvents::CanHandle<IDragHandler>(s.drag.Get()))
                        s.drag = ExecuteEvents::GetEventHandler<IDragHandler>(s.rawPress.Get());
                    if (GameObject* d = s.drag.Get()) {
                        s.dragging = true;
                        PointerEventData e = MakeData(id, s, hit);
                        ExecuteEvents::Execute<IBeginDragHandler>(d, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
                    }
                }
            }
            // Also runs for the move that began the drag, so OnBeginDrag is followed by OnDrag
            // within the same event.
            if (s.dragging) {
                GameObject* d = s.drag.Get();
                // Dragging takes the pointer away from a different pressed object: it is
                // released and will not be clicked.
                if (GameObject* p = s.press.Get(); p && p != d) {
                    PointerEventData e = MakeData(id, s, hit);
                    ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                    // Clearing press keeps Release from sending this object a second OnPointerUp.
                    s.press.Reset();
                    s.rawPress.Reset();
                }
                // Rules out a click even when the pressed object is also the one being dragged.
                s.eligibleForClick = false;
                if (d) {
                    PointerEventData e = MakeData(id, s, hit);
                    ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
                }
            }
            break;
        }
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            Release(id, s, hit, input.phase == PointerPhase::Cancel);
            break;
    }
}

void EventSystem::Release(int id, PointerState& s, const RaycastResult& hit, bool cancelled) {
    if (s.pressed) {
        PointerEventData e = MakeData(id, s, hit);
        GameObject* pressed = s.press.Get();
        if (pressed)
            ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        // Compares handlers rather than the objects hit, so pressing one child of a button and
        // releasing over another can still click the button.
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject);
        if (!cancelled && pressed && pressed == clickHandler && s.eligibleForClick && !s.dragging) {
            ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        } else if (!cancelled && s.dragging) {
            // The drop bubbles up from the object under the pointer and comes before OnEndDrag on
            // the dragged one.
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit.gameObject, [&](IDropHandler& h) { h.OnDrop(e); });
        }
        // Runs for cancelled releases too, so a drag handler still learns that the drag is over.
        if (s.dragging) {
            if (GameObject* d = s.drag.Get())
                ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        }
    }
    // The reset comes after the handlers, and also when nothing was pressed. lastClickObject,
    // clickTime and clickCount are kept, because the next press needs them to detect a multiple
    // click.
    s.pressed = false;
    s.dragging = false;
    s.eligibleForClick = false;
    s.press.Reset();
    s.rawPress.Reset();
    s.drag.Reset();
    s.pressRaycastObject.Reset();
    // A lifted finger is over nothing any more.
    UpdateHover(id, s, RaycastResult{});
}

NF_LISTED_FIELDS_DEFINE(EventSystem)

}  // namespace engine
