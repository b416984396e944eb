/*
 * Turns anchors, pivot, anchored position and size delta into rectangles and matrices, and turns
 * wanted sizes or world positions back into those fields. Nothing derived is stored: size,
 * position and matrices are worked out on each call by walking up the parents, so a changed parent
 * shows at once. The setters invert the matching getter against the parent as it is at that
 * moment.
 */
#include "platform/engine/RectTransform.h"

#include "platform/engine/GameObject.h"

namespace engine {

RectTransform* RectTransform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Rect RectTransform::rect() const {
    Vec2 parentSize{0, 0};
    if (const RectTransform* p = parent()) parentSize = p->size();
    // Parent width 200 with anchors 0.25 to 0.75 gives 100, and a sizeDelta of 20 makes 120; with
    // pivot 0.5 the rect then starts at x = -60. Without a parent the anchors drop out and the
    // size is just sizeDelta.
    Vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 parentSize{0, 0};
    if (const RectTransform* p = parent()) parentSize = p->size();
    sizeDelta = size - parentSize * (anchorMax - anchorMin);
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float value) {
    Vec2 s = size();
    if (horizontal) s.x = value; else s.y = value;
    SetSize(s);
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* p = parent();
    if (!p) return {0, 0};
    Rect pr = p->rect();
    // The pivot picks the point between the two anchors. In a parent 200 wide with pivot 0.5,
    // whose rect starts at -100, anchors 0.25 to 0.75 and an own pivot of 0 give -100 + 200 * 0.25
    // = -50.
    Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return pr.Min() + pr.Size() * anchor;
}

Vec3 RectTransform::localPosition() const {
    Vec2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localZ};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    // Depends on the current anchors, pivot and parent rect, so set those first: changing them
    // afterwards moves the object.
    anchoredPosition = p.xy() - AnchorReference();
    localZ = p.z;
}

Affine RectTransform::LocalToParent() const {
    return Affine::TRS(localPosition().xy(), rotationZ, {localScale.x, localScale.y});
}

Affine RectTransform::LocalToWorld() const {
    Affine m = LocalToParent();
    // Each parent goes on the left, so a point passes through the own transform first and the
    // root's last.
    for (const RectTransform* p = parent(); p; p = p->parent()) m = p->LocalToParent() * m;
    return m;
}

Vec3 RectTransform::position() const {
    float z = localZ;
    for (const RectTransform* p = parent(); p; p = p->parent()) z += p->localZ;
    Vec2 w = LocalToWorld().Apply({0, 0});
    return {w.x, w.y, z};
}

void RectTransform::SetPosition(Vec3 world) {
    const RectTransform* p = parent();
    Vec2 local = p ? p->WorldToLocal().Apply(world.xy()) : world.xy();
    // Depth is a plain sum of localZ up the chain, untouched by scale or rotation. For a world z
    // of 7 under parents that add up to 5, localZ becomes 2.
    float parentZ = 0;
    for (const RectTransform* q = p; q; q = q->parent()) parentZ += q->localZ;
    SetLocalPosition({local.x, local.y, world.z - parentZ});
}

Vec3 RectTransform::lossyScale() const {
    Affine m = LocalToWorld();
    return {m.ScaleX(), m.ScaleY(), localScale.z};
}

float RectTransform::worldRotationZ() const { return LocalToWorld().RotationDegrees(); }

void RectTransform::SetWorldRotationZ(float degrees) {
    float parentRot = 0;
    if (const RectTransform* p = parent()) parentRot = p->worldRotationZ();
    rotationZ = degrees - parentRot;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    Affine m = LocalToWorld();
    float z = position().z;
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m.Apply(local[i]), z);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

}  // namespace engine
