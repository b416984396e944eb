/*
 * Tries the engine's own Find first and falls back to a recursive search by plain name at any
 * depth.
 */
#include "ui/TransformHelper.h"

namespace {

// With children A and B each holding an X, A's X is returned.
engine::GameObject* DepthFirst(const engine::GameObject* trans, std::string_view name) {
    for (const auto& ch : trans->children()) {
        if (ch->name == name) return ch.get();
        if (engine::GameObject* g = DepthFirst(ch.get(), name)) return g;
    }
    return nullptr;
}

}  // namespace

engine::GameObject* TransformHelper::FindChild(const engine::GameObject* trans, std::string_view childName) {
    if (!trans) return nullptr;
    if (engine::GameObject* direct = trans->Find(childName)) return direct;
    return DepthFirst(trans, childName);
}
