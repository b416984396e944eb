#pragma once
// Placement of a UI object inside its parent's rectangle, as mobile UI toolkits do it:
// anchors (fractions of the parent rect), a pivot (fraction of the own rect), an
// anchored position (pivot offset from the anchor reference point) and a size delta.
// Units are canvas units, y up. Every GameObject has exactly one.
#include "platform/engine/Math.h"

namespace engine {

class GameObject;

class RectTransform {
public:
    explicit RectTransform(GameObject* owner) : owner_(owner) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    float localZ = 0;
    Vec3 localScale{1, 1, 1};
    float rotationZ = 0;  // degrees, counter-clockwise

    GameObject* gameObject() const { return owner_; }
    RectTransform* parent() const;

    // Own rectangle in local space (relative to the pivot).
    Rect rect() const;
    Vec2 size() const { return rect().Size(); }
    void SetSize(Vec2 size);  // changes sizeDelta so that rect() has this size
    void SetSizeWithCurrentAnchors(bool horizontal, float value);

    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);

    Affine LocalToParent() const;
    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float worldRotationZ() const;
    void SetWorldRotationZ(float degrees);

    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;

    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }

    // Fill the parent: anchors 0..1, no size delta, centred.
    void Stretch();

private:
    Vec2 AnchorReference() const;
    GameObject* owner_;
};

}  // namespace engine
