/*
 * Answers layout questions about an object from its cached UI node. Disabled components are passed
 * over throughout, so switching off a LayoutElement drops its overrides.
 */
#include "platform/engine/ui/LayoutElement.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/UINodeCache.h"

namespace engine {

NF_LISTED_FIELDS_DEFINE(LayoutElement)

Vec2 LayoutElement::PreferredOf(const GameObject& obj, bool fallbackToRect) {
    Vec2 size{-1, -1};
    bool any = false;
    const UINode& node = UINodeCache::Of(obj);
    for (auto [comp, e] : node.sizeSources) {
        if (!comp->enabled()) continue;
        Vec2 p = e->PreferredSize();
        // Width and height are maximised separately, so they may come from different components.
        size = {std::max(size.x, p.x), std::max(size.y, p.y)};
        any = true;
    }
    if (!any) size = fallbackToRect ? obj.transform().size() : Vec2{0, 0};
    if (auto* le = node.layoutElement; le && le->enabled()) {
        // Each axis is overridden alone: preferredWidth 80 with preferredHeight -1 replaces only
        // the width. Zero counts as set.
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

Vec2 LayoutElement::FlexibleOf(const GameObject& obj) {
    auto* le = UINodeCache::Of(obj).layoutElement;
    if (!le || !le->enabled()) return {0, 0};
    return {std::max(0.0f, le->flexibleWidth), std::max(0.0f, le->flexibleHeight)};
}

bool LayoutElement::Ignored(const GameObject& obj) {
    auto* le = UINodeCache::Of(obj).layoutElement;
    return le && le->enabled() && le->ignoreLayout;
}

}  // namespace engine
