/*
 * Runs layouts over a UI tree and gives layout groups their shared child list, alignment factors
 * and placement. UpdateTree collects enabled fitters and groups parent before child, skipping
 * inactive subtrees, then runs all fitters before the groups.
 */
#include "platform/engine/ui/LayoutGroup.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/UINodeCache.h"

namespace engine {
namespace {
void Collect(GameObject& g, std::vector<ContentSizeFitter*>& fitters, std::vector<LayoutGroup*>& groups) {
    if (!g.activeSelf()) return;
    const UINode& node = UINodeCache::Of(g);
    for (LayoutGroup* l : node.layouts)
        if (l->enabled()) groups.push_back(l);
    for (ContentSizeFitter* f : node.fitters)
        if (f->enabled()) fitters.push_back(f);
    for (auto& ch : g.children()) Collect(*ch, fitters, groups);
}

}  // namespace

std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
    std::vector<GameObject*> out;
    for (auto& ch : gameObject()->children())
        if (ch->activeSelf() && !ch->IsDestroying() && !LayoutElement::Ignored(*ch)) out.push_back(ch.get());
    return out;
}

void LayoutGroup::UpdateTree(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    UINodeCache::NextPass();
    std::vector<ContentSizeFitter*> fitters;
    std::vector<LayoutGroup*> groups;
    Collect(root, fitters, groups);
    // Reverse order lets inner fitters finish before outer ones; groups then run parent first, so
    // a nested group sees the size its parent gave it.
    for (auto it = fitters.rbegin(); it != fitters.rend(); ++it) (*it)->SetLayout();
    for (LayoutGroup* g : groups) g->SetLayout();
}

// Value 5 is column 2, row 1, giving 1.0 across and 0.5 down.
float LayoutGroup::AlignX(TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5f; }
float LayoutGroup::AlignY(TextAnchor a) { return (static_cast<int>(a) / 3) * 0.5f; }

void LayoutGroup::PlaceChild(GameObject& child, float x, float y, Vec2 size, bool setWidth, bool setHeight) {
    RectTransform& t = child.transform();
    Vec2 cur = t.size();
    Vec2 s{setWidth ? size.x : cur.x, setHeight ? size.y : cur.y};
    // Pins both anchors to the parent's top-left, making sizeDelta the actual size. With x 10, y
    // 20, size 100 by 50 and a centred pivot, the position is (60, -45), as y points up.
    t.anchorMin = t.anchorMax = {0, 1};
    t.sizeDelta = s;
    t.anchoredPosition = {x + s.x * t.pivot.x, -(y + s.y * (1 - t.pivot.y))};
}

NF_LISTED_FIELDS_DEFINE(LayoutGroup)

void LayoutGroup::OnEnable() { SetLayout(); }

void LayoutGroup::LateUpdate() {
    // Under a canvas the root canvas runs the layouts in the right order.
    if (!Canvas::Of(gameObject())) SetLayout();
}

}  // namespace engine
