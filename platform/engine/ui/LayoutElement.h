#pragma once
// Sizes an object offers to the layout groups and size fitters above it.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Math.h"

namespace engine {

class GameObject;

// Implemented by components that know their natural size (Text, Image, layout groups).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual Vec2 PreferredSize() const = 0;
};

// Explicit overrides: a negative value means "not set".
class LayoutElement : public FieldsT<LayoutElement> {
public:
    static constexpr const char* kTypeName = "LayoutElement";
    bool ignoreLayout = false;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("ignoreLayout", s.ignoreLayout...);
        v("preferredWidth", s.preferredWidth...);
        v("preferredHeight", s.preferredHeight...);
        v("flexibleWidth", s.flexibleWidth...);
        v("flexibleHeight", s.flexibleHeight...);
    }

    LayoutElement() = default;
    NF_LISTED_FIELDS(LayoutElement);

    // Preferred size of `obj`: LayoutElement overrides, else the largest an ILayoutElement
    // component asks for, else its current rect size (or 0 without fallbackToRect, for
    // sizes a layout controls: it set that rect itself).
    static Vec2 PreferredOf(const GameObject& obj, bool fallbackToRect = true);
    static Vec2 FlexibleOf(const GameObject& obj);  // 0 when not set
    static bool Ignored(const GameObject& obj);
};

}  // namespace engine
