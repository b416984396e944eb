/*
 * Keeps a value between two bounds and shows it through the anchors of a fill and a handle.
 * UpdateDrag turns the pointer position into a fraction of the track and hands it to
 * SetNormalizedValue; Set clamps, rounds, updates the visuals and notifies.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero.
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs lo <= hi, and the bounds may be given reversed.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Listeners hear only real changes, after value_ and the visuals are current.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = Axis();
    auto setAxis = [a](Vec2& v, float x) { (a == 0 ? v.x : v.y) = x; };
    if (GameObject* fill = fillRect.Get()) {
        RectTransform& t = fill->transform();
        Vec2 mn{0, 0}, mx{1, 1};
        // At n 0.3 the fill spans 0..0.3 of its parent, or 0.7..1 when reversed.
        if (Reversed()) setAxis(mn, 1 - n);
        else setAxis(mx, n);
        t.anchorMin = mn;
        t.anchorMax = mx;
    }
    if (GameObject* handle = handleRect.Get()) {
        RectTransform& t = handle->transform();
        Vec2 mn{0, 0}, mx{1, 1};
        // Both anchors meet at one point on the slide axis and stretch across the other.
        setAxis(mn, Reversed() ? 1 - n : n);
        setAxis(mx, Reversed() ? 1 - n : n);
        t.anchorMin = mn;
        t.anchorMax = mx;
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The track is the handle's or the fill's parent, else the slider itself.
    GameObject* area = gameObject();
    if (GameObject* h = handleRect.Get(); h && h->parent()) area = h->parent();
    else if (GameObject* f = fillRect.Get(); f && f->parent()) area = f->parent();
    RectTransform& t = area->transform();
    Vec2 local = RectTransformUtility::ScreenToLocal(t, e.position);
    Rect r = t.rect();
    float len = Axis() == 0 ? r.width : r.height;
    // A track without length gives no fraction, so the value stays.
    if (len <= 0) return;
    float n = Clamp01(((Axis() == 0 ? local.x - r.x : local.y - r.y)) / len);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base runs first to record the press and tint.
    Selectable::OnPointerDown(e);
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

NF_LISTED_FIELDS_DEFINE_BUT_LOAD(Slider)

void Slider::Load(const nlohmann::json& f, PrefabContext& ctx) {
    LoadListedFields(f, ctx);
    // Clamped only once the fields are loaded, when both bounds are known. No event fires, and
    // OnEnable updates the visuals.
    value_ = std::clamp(value_, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

}  // namespace engine
