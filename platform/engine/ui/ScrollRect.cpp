/*
 * Scrolls a content object under a view by editing its anchoredPosition. Drag handlers and the
 * normalized-position setters compute a wanted min corner in the view's local space, and
 * MoveContent turns the difference into the content parent's units. OnDrag places the content
 * while a drag runs; LateUpdate measures the drag's speed, then after release applies the spring
 * or the inertia. Both take their limits from Offset, fed with AdjustedContent.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace engine {
namespace {
// Resistance of a drag past the end: the further out, the less the content follows.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize without reaching it: 100 past the end of a 400 view gives
    // about 48, and the sign follows overStretch.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target, reaching it in about smoothTime seconds.
float SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), so a long frame decays further instead of blowing up.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step passed the target from either side; snapping there prevents oscillation.
    if ((target - current > 0) == (out > target)) {
        out = target;
        vel = 0;
    }
    return out;
}

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

GameObject* ScrollRect::view() const {
    if (GameObject* v = viewport.Get()) return v;
    return gameObject();
}

Rect ScrollRect::ViewBounds() const { return view()->transform().rect(); }

Rect ScrollRect::ContentBounds() const {
    GameObject* c = content.Get();
    if (!c) return ViewBounds();
    Vec3 corners[4];
    c->transform().GetWorldCorners(corners);
    const RectTransform& v = view()->transform();
    Vec2 p = v.InverseTransformPoint(corners[0].xy());
    float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    // All four corners are needed because rotated content has no fixed min or max corner.
    for (auto& w : corners) {
        Vec2 q = v.InverseTransformPoint(w.xy());
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect ScrollRect::AdjustedContent() const {
    Rect b = ContentBounds();
    Rect v = ViewBounds();
    // Short content is padded by its pivot: 100 high in a 400 view with pivot y 1 moves the bottom
    // down 300 and leaves the top in place.
    Vec2 pivot = content ? content->transform().pivot : Vec2{0.5f, 0.5f};
    if (b.width < v.width) {
        float extra = v.width - b.width;
        b.x -= extra * pivot.x;
        b.width = v.width;
    }
    if (b.height < v.height) {
        float extra = v.height - b.height;
        b.y -= extra * pivot.y;
        b.height = v.height;
    }
    return b;
}

Vec2 ScrollRect::Offset(const Rect& b) const {
    Vec2 off{0, 0};
    if (movementType == MovementType::Unrestricted) return off;
    Rect v = ViewBounds();
    constexpr float kSlack = 0.001f;
    if (horizontal) {
        // Content 0..1000 moved to 50..1050 in a view 0..400 gives toMin -50, the move that closes
        // the gap.
        float toMin = v.x - b.x, toMax = (v.x + v.width) - (b.x + b.width);
        if (toMin < -kSlack) off.x = toMin;
        else if (toMax > kSlack) off.x = toMax;
    }
    if (vertical) {
        // The top end wins when both are out (a list shorter than the view sits at its top).
        float toMin = v.y - b.y, toMax = (v.y + v.height) - (b.y + b.height);
        if (toMax > kSlack) off.y = toMax;
        else if (toMin < -kSlack) off.y = toMin;
    }
    return off;
}

void ScrollRect::MoveContent(Vec2 d) {
    GameObject* c = content.Get();
    if (!c) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (d.x == 0 && d.y == 0) return;
    // Viewport units -> world -> the content parent's units.
    Vec2 world = view()->transform().LocalToWorld().ApplyVector(d);
    Vec2 local = world;
    if (const RectTransform* p = c->transform().parent()) local = p->WorldToLocal().ApplyVector(world);
    c->transform().anchoredPosition += local;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
    pointerStart_ = RectTransformUtility::ScreenToLocal(view()->transform(), e.position);
    contentStart_ = AdjustedContent().Min();
    velocity = {0, 0};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
    Vec2 cursor = RectTransformUtility::ScreenToLocal(view()->transform(), e.position);
    Rect b = AdjustedContent();
    // Measured from the drag's start, not from the last event, so resistance does not accumulate.
    Vec2 want = contentStart_ + (cursor - pointerStart_);
    Rect moved = b;
    moved.x = want.x;
    moved.y = want.y;
    Vec2 off = Offset(moved);
    Rect v = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        if (At(off, a) == 0) continue;
        // With off at -100 in a 400 view, want drops by about 52, leaving the content 48 past its
        // end.
        if (movementType == MovementType::Elastic)
            At(want, a) += At(off, a) - RubberDelta(At(off, a), a == 0 ? v.width : v.height);
        else if (movementType == MovementType::Clamped)
            At(want, a) += At(off, a);
    }
    MoveContent(want - b.Min());
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // velocity is left alone; LateUpdate carries it on as inertia.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    // Forgets prevMin_, so a later drag does not take its speed from a stale position.
    hasPrev_ = false;
    velocity = {0, 0};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::deltaTime();
    // Also protects the division by dt below.
    if (dt <= 0) return;
    Rect b = AdjustedContent();
    Vec2 off = Offset(b);
    Vec2 min = b.Min();
    if (!dragging_ && (off.x != 0 || off.y != 0 || velocity.x != 0 || velocity.y != 0)) {
        Vec2 target = min;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && At(off, a) != 0) {
                float& v = At(velocity, a);
                At(target, a) = SmoothDamp(At(min, a), At(min, a) + At(off, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                float& v = At(velocity, a);
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.135, 1000 becomes 135.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                At(target, a) += v * dt;
            } else {
                At(velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Rect moved = b;
            moved.x = target.x;
            moved.y = target.y;
            target = target + Offset(moved);
        }
        MoveContent(target - min);
    }
    Vec2 now = AdjustedContent().Min();
    if (dragging_ && inertia && hasPrev_) {
        Vec2 fresh = (now - prevMin_) / dt;
        // Smooths the release speed: a 0.02 s frame blends in 20% of the new reading, and 0.1 s or
        // more replaces it.
        velocity = Vec2::Lerp(velocity, fresh, std::min(1.0f, dt * 10));
    }
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
    // Recorded outside drags too, so a drag's first frame has a reference.
    prevMin_ = now;
    hasPrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect b = AdjustedContent(), v = ViewBounds();
    // There is no scrollable range here, so the division below is avoided and the answer is just 0
    // or 1.
    if (b.width <= v.width + 0.001f) return v.x > b.x + 0.001f ? 1.0f : 0.0f;
    return (v.x - b.x) / (b.width - v.width);
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect b = AdjustedContent(), v = ViewBounds();
    if (b.height <= v.height + 0.001f) return v.y > b.y + 0.001f ? 1.0f : 0.0f;
    // Content 1000 high at y -300 in a view 0..400 gives 300 / 600 = 0.5.
    return (v.y - b.y) / (b.height - v.height);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    Rect b = AdjustedContent(), v = ViewBounds();
    // Inverse of the getter. value is not clamped, so 1.2 goes past the end until LateUpdate
    // corrects it, unless movement is Unrestricted.
    float newMin = v.x - value * (b.width - v.width);
    MoveContent({newMin - b.x, 0});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Rect b = AdjustedContent(), v = ViewBounds();
    float newMin = v.y - value * (b.height - v.height);
    MoveContent({0, newMin - b.y});
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    // Each setter moves the content by itself, so onValueChanged can fire twice.
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

NF_LISTED_FIELDS_DEFINE(ScrollRect)

}  // namespace engine
