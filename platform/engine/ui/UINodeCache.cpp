#include "platform/engine/ui/UINodeCache.h"

#include <unordered_map>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/Mask.h"

namespace engine {
namespace {
constexpr uint64_t kKeepPasses = 600;  // about ten seconds of frames

struct Store {
    std::unordered_map<const GameObject*, UINode> nodes;
    uint64_t pass = 1;
};
Store& TheStore() {
    static Store s;
    return s;
}

bool Matches(const UINode& n, const GameObject& obj) {
    const auto& comps = obj.components();
    if (n.key.size() != comps.size()) return false;
    for (size_t i = 0; i < comps.size(); ++i)
        if (n.key[i].first != comps[i].get() || n.key[i].second != &typeid(*comps[i])) return false;
    return true;
}

void Classify(UINode& n, const GameObject& obj) {
    n = UINode{};
    for (auto& up : obj.components()) {
        Component* c = up.get();
        n.key.emplace_back(c, &typeid(*c));
        if (auto* g = dynamic_cast<Graphic*>(c)) n.graphics.push_back(g);
        if (auto* g = dynamic_cast<CanvasGroup*>(c)) n.groups.push_back(g);
        if (auto* cv = dynamic_cast<Canvas*>(c)) n.canvases.push_back(cv);
        if (auto* l = dynamic_cast<LayoutGroup*>(c)) n.layouts.push_back(l);
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) n.fitters.push_back(f);
        if (auto* m = dynamic_cast<Mask*>(c); m && !n.mask) n.mask = m;
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) n.sizeSources.emplace_back(c, e);
        if (auto* le = dynamic_cast<LayoutElement*>(c); le && !n.layoutElement) n.layoutElement = le;
    }
}
}  // namespace

const UINode& UINodeCache::Of(const GameObject& obj) {
    Store& s = TheStore();
    UINode& n = s.nodes[&obj];
    if (n.seen == 0 || !Matches(n, obj)) Classify(n, obj);
    n.seen = s.pass;
    return n;
}

void UINodeCache::NextPass() {
    Store& s = TheStore();
    ++s.pass;
    if (s.pass % kKeepPasses != 0) return;
    std::erase_if(s.nodes, [&](const auto& kv) { return kv.second.seen + kKeepPasses < s.pass; });
}

}  // namespace engine
