/*
 * Remembers for each visited object which UI roles its components play, so repeated walks pay for
 * a comparison instead of a series of casts. Of finds or creates the entry, rebuilds it if the
 * components have changed and stamps it with the current pass. NextPass moves the pass counter on
 * and now and then drops entries with old stamps. Everything lives in one static store, in which a
 * hash table holds indices into a separate queue of nodes.
 */
#include "platform/engine/ui/UINodeCache.h"

#include <cstdint>
#include <deque>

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

// Open-addressing table from object address to node slot: the walks look every object
// up each frame, and a node-based map spends most of that time chasing pointers.
struct Store {
    // A null key marks a free slot; node is an index into nodes.
    struct Slot {
        const GameObject* key = nullptr;
        uint32_t node = 0;
    };
    // The size must stay a power of two, because probing wraps with size - 1 as a bit mask.
    std::vector<Slot> table = std::vector<Slot>(1024);
    std::deque<UINode> nodes;  // a deque: references stay valid while new nodes are added
    // Starts at 1 so that a node's seen of 0 can mean that it was never classified.
    uint64_t pass = 1;

    static size_t Hash(const GameObject* p) {
        // Aligned addresses tend to share their low four bits. Left in, they would stay equal
        // after the multiplication, and the mask would send many keys to the same few slots.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull);
    }
    UINode& Get(const GameObject* key) {
        // Keeps the table at most about half full, so a probe always meets a free slot and ends.
        // With 1024 slots and 512 nodes, 513 * 2 = 1026 is too many and the table doubles.
        if ((nodes.size() + 1) * 2 > table.size()) Rehash(table.size() * 2);
        size_t mask = table.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            Slot& s = table[i];
            if (s.key == key) return nodes[s.node];
            if (!s.key) {
                s.key = key;
                // The index is taken before the node is added, when the size equals its future
                // position.
                s.node = static_cast<uint32_t>(nodes.size());
                nodes.emplace_back();
                return nodes.back();
            }
        }
    }
    void Rehash(size_t size) {
        std::vector<Slot> old = std::move(table);
        // Only slots move; their node indices stay right because nodes is not touched.
        table.assign(size, Slot{});
        size_t mask = size - 1;
        for (const Slot& s : old) {
            if (!s.key) continue;
            size_t i = Hash(s.key) & mask;
            while (table[i].key) i = (i + 1) & mask;
            table[i] = s;
        }
    }
    // Drops the nodes not seen since `oldest`.
    void Prune(uint64_t oldest) {
        // Emptying single slots would cut the probe chains running through them, so the survivors
        // are collected, renumbered and inserted into a new table.
        std::vector<Slot> keep;
        std::deque<UINode> kept;
        for (const Slot& s : table) {
            if (!s.key || nodes[s.node].seen < oldest) continue;
            keep.push_back({s.key, static_cast<uint32_t>(kept.size())});
            kept.push_back(std::move(nodes[s.node]));
        }
        nodes = std::move(kept);
        size_t size = 1024;
        while (size < nodes.size() * 2 + 2) size *= 2;
        table.assign(size, Slot{});
        size_t mask = size - 1;
        for (const Slot& s : keep) {
            size_t i = Hash(s.key) & mask;
            while (table[i].key) i = (i + 1) & mask;
            table[i] = s;
        }
    }
};
Store& TheStore() {
    static Store s;
    return s;
}

bool Matches(const UINode& n, const GameObject& obj) {
    const auto& comps = obj.components();
    if (n.key.size() != comps.size()) return false;
    // Address and type are both compared, since a new component may occupy the memory of a deleted
    // one.
    for (size_t i = 0; i < comps.size(); ++i)
        if (n.key[i].first != comps[i].get() || n.key[i].second != &typeid(*comps[i])) return false;
    return true;
}

void Classify(UINode& n, const GameObject& obj) {
    // Starts from an empty node, which also clears seen; Of stamps it afterwards. A component can
    // land in several lists, as Text is both a graphic and a layout element. For mask and
    // layoutElement the first one found wins.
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
    UINode& n = s.Get(&obj);
    if (n.seen == 0 || !Matches(n, obj)) Classify(n, obj);
    n.seen = s.pass;
    return n;
}

void UINodeCache::NextPass() {
    Store& s = TheStore();
    ++s.pass;
    if (s.pass % kKeepPasses != 0) return;
    // At pass 1200 entries last seen before pass 600 go. As this runs every 600 passes, an unseen
    // entry lasts from 601 to 1200 passes.
    s.Prune(s.pass - kKeepPasses);
}

}  // namespace engine
