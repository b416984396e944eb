/*
 * Lays children out in a line, with one algorithm for both directions: IsVertical picks which of
 * width and height is "along" the line and which is "across" it. PreferredSize sums the children
 * along and takes the largest across, then adds padding. SetLayout first measures every child,
 * then shares out free space, and finally walks the line placing each child in its slot.
 */
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"

namespace engine {

NF_LISTED_FIELDS_DEFINE(HorizontalOrVerticalLayoutGroup)

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    bool vertical = IsVertical();
    auto kids = LayoutChildren();
    float along = 0, across = 0;
    for (GameObject* k : kids) {
        Vec2 p = LayoutElement::PreferredOf(*k);
        along += vertical ? p.y : p.x;
        across = std::max(across, vertical ? p.x : p.y);
    }
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    return vertical ? Vec2{across + padding.horizontal(), along + padding.vertical()}
                    : Vec2{along + padding.horizontal(), across + padding.vertical()};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    // Reversed before measuring, so the size arrays and the placing loop share one order.
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    const bool vertical = IsVertical();
    const Vec2 size = transform().size();
    const float availAlong = (vertical ? size.y - padding.vertical() : size.x - padding.horizontal());
    const float availAcross = (vertical ? size.x - padding.horizontal() : size.y - padding.vertical());
    const bool controlAlong = vertical ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical ? childControlWidth : childControlHeight;
    const bool expandAlong = vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = vertical ? childForceExpandWidth : childForceExpandHeight;
    const float alignAlong = vertical ? AlignY(childAlignment) : AlignX(childAlignment);
    const float alignAcross = vertical ? AlignX(childAlignment) : AlignY(childAlignment);

    // Main-axis sizes and the free space left over.
    const size_t n = kids.size();
    std::vector<float> along(n), across(n), flex(n);
    float used = spacing * static_cast<float>(n - 1), flexTotal = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 cur = kids[i]->transform().size();
        // A controlled size must not fall back to the current rect, because this group wrote that
        // rect itself and an earlier result would feed into the next one.
        Vec2 pref = LayoutElement::PreferredOf(*kids[i], false);
        Vec2 fl = LayoutElement::FlexibleOf(*kids[i]);
        along[i] = controlAlong ? (vertical ? pref.y : pref.x) : (vertical ? cur.y : cur.x);
        across[i] = controlAcross ? (expandAcross ? availAcross : (vertical ? pref.x : pref.y))
                                  : (vertical ? cur.x : cur.y);
        // Force-expanding gives each child a weight of at least 1; a larger flexible value still
        // wins.
        flex[i] = std::max(vertical ? fl.y : fl.x, expandAlong ? 1.0f : 0.0f);
        used += along[i];
        flexTotal += flex[i];
    }
    float free = availAlong - used;
    // Slots: with free space and something flexible, the space goes to the slots (and to
    // the children themselves when the group controls their size).
    std::vector<float> slot(along);
    // For example, 300 available and two children of 100 with equal weights and no spacing leave
    // 100 free, so each slot becomes 150. Controlled children grow to 150; others stay 100 and,
    // when centred, shift by 25 within the slot.
    if (free > 0 && flexTotal > 0) {
        for (size_t i = 0; i < n; ++i) slot[i] += free * flex[i] / flexTotal;
        if (controlAlong) along = slot;
        free = 0;
    }
    // Free space remains here only when nothing was flexible, and then moves the whole line.
    // Children that overflow start at the padding and run past the far edge.
    float pos = (vertical ? padding.top : padding.left) + std::max(free, 0.0f) * alignAlong;
    if (free < 0) pos = vertical ? padding.top : padding.left;
    for (size_t i = 0; i < n; ++i) {
        float inSlot = (slot[i] - along[i]) * alignAlong;
        float a = pos + inSlot;
        float c = (vertical ? padding.left : padding.top) + (availAcross - across[i]) * alignAcross;
        if (vertical)
            PlaceChild(*kids[i], c, a, {across[i], along[i]}, controlAcross, controlAlong);
        else
            PlaceChild(*kids[i], a, c, {along[i], across[i]}, controlAlong, controlAcross);
        pos += slot[i] + spacing;
    }
}

}  // namespace engine
