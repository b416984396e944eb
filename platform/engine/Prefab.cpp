/*
 * Turns JSON text into detached object trees and keeps the results by name for copying. A lookup
 * that misses the cache loads the text and parses it, and the nodes are built recursively; a node
 * naming another template re-enters the lookup and starts from a copy of what it returns. While
 * components load, they queue their references to other objects on the context of that parse, and
 * the queue runs once the tree is complete and its root known. The cache and the list of templates
 * in progress are shared by the whole process.
 */
#include "platform/engine/Prefab.h"

#include <map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {

// Before SetRoot this returns null without logging; afterwards a path that finds nothing is
// logged.
GameObject* PrefabContext::Resolve(const std::string& path) const {
    if (!root_) return nullptr;
    if (path.empty()) return root_;
    GameObject* g = root_->Find(path);
    if (!g) Error("no object at \"" + path + "\"");
    return g;
}

// With where_ set, a line reads: Template "Prefabs/UIPause": component "Image" on "Icon": no
// object at "Bar".
void PrefabContext::Error(const std::string& text) const {
    Log::Error("Template \"" + resource_ + "\": " + (where_.empty() ? "" : where_ + ": ") + text);
}

void PrefabContext::Finish() {
    // Bindings may queue further work (lists of paths); run until nothing is left.
    for (size_t i = 0; i < later_.size(); ++i) {
        // The entry is moved out before it runs, because fn may call Later, and a push_back that
        // reallocates later_ would invalidate a reference into it.
        auto [where, fn] = std::move(later_[i]);
        where_ = std::move(where);
        fn();
    }
    where_.clear();
    later_.clear();
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

// An unknown name gives null without logging; ApplyNode reports it, since it knows the object
// concerned.
std::unique_ptr<Component> ComponentRegistry::Make(std::string_view typeName) const {
    auto it = factories_.find(std::string(typeName));
    if (it == factories_.end()) return nullptr;
    return it->second();
}

namespace {

using nlohmann::json;

struct Cache {
    // A null entry remembers a template that failed, so it is reported once.
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
    // Used as a stack: Get pushes a name before Parse and pops it afterwards, so nested lookups
    // see every template still open around them.
    std::vector<std::string> loading;  // templates being built, to refuse nesting cycles
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Elements after the second are ignored, and out stays untouched on failure, so the caller's
// earlier value survives.
bool ReadVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Keys that are absent leave t as it is, which lets a node override only part of the rect its
// nested template supplied.
void ReadRect(const json& r, RectTransform& t, const PrefabContext& ctx) {
    if (!r.is_object()) {
        ctx.Error("\"rect\" is not an object");
        return;
    }
    auto vec2 = [&](const char* key, Vec2& out) {
        if (auto it = r.find(key); it != r.end() && !ReadVec2(*it, out))
            ctx.Error(std::string("rect.") + key + " is not [x, y]");
    };
    vec2("anchorMin", t.anchorMin);
    vec2("anchorMax", t.anchorMax);
    vec2("pivot", t.pivot);
    vec2("pos", t.anchoredPosition);
    vec2("size", t.sizeDelta);
    if (auto it = r.find("z"); it != r.end() && it->is_number()) t.localZ = it->get<float>();
    if (auto it = r.find("rot"); it != r.end() && it->is_number()) t.rotationZ = it->get<float>();
    if (auto it = r.find("scale"); it != r.end()) {
        Vec2 s;
        if (ReadVec2(*it, s)) {
            // [2, 3] gives {2, 3, 1}, [2, 3, 4] gives {2, 3, 4}, and a plain 2 takes the branch
            // below and gives {2, 2, 2}.
            float z = it->size() > 2 && (*it)[2].is_number() ? (*it)[2].get<float>() : 1.0f;
            t.localScale = {s.x, s.y, z};
        } else if (it->is_number()) {
            float v = it->get<float>();
            t.localScale = {v, v, v};
        } else {
            ctx.Error("rect.scale is not [x, y(, z)]");
        }
    }
}

std::unique_ptr<GameObject> BuildNode(const json& node, PrefabContext& ctx);

// Works on a fresh object and on a copy of a template alike: only the keys present are applied.
// Listed components and children are added, not matched against those the copy already has.
void ApplyNode(const json& node, GameObject& g, PrefabContext& ctx) {
    if (auto it = node.find("name"); it != node.end() && it->is_string()) g.name = it->get<std::string>();
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) g.tag = it->get<std::string>();
    if (auto it = node.find("layer"); it != node.end() && it->is_number_integer()) g.layer = it->get<int>();
    if (auto it = node.find("rect"); it != node.end()) ReadRect(*it, g.transform(), ctx);

    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            ctx.Error("\"components\" of \"" + g.name + "\" is not a list");
        } else {
            for (const json& cj : *it) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.Error("a component of \"" + g.name + "\" has no \"type\"");
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                auto comp = ComponentRegistry::Instance().Make(type);
                if (!comp) {
                    ctx.Error("unknown component type \"" + type + "\" on \"" + g.name + "\"");
                    continue;
                }
                // Ownership passes to the object here, so the raw pointer is what remains for the
                // calls below.
                Component* c = g.AttachComponent(std::move(comp));
                if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean()) c->SetEnabled(en->get<bool>());
                // A field of the wrong kind must not take the game down: report it and keep
                // whatever the component read before.
                ctx.SetWhere("component \"" + type + "\" on \"" + g.name + "\"");
                // References queued before the exception stay queued and are still bound in
                // Finish.
                try {
                    c->Load(cj, ctx);
                } catch (const nlohmann::json::exception& e) {
                    ctx.Error(e.what());
                }
                // Cleared so that later errors about children or other nodes are not blamed on
                // this component; queued work has its own copy of the text.
                ctx.SetWhere({});
            }
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            ctx.Error("\"children\" of \"" + g.name + "\" is not a list");
        } else {
            for (const json& child : *it) {
                // A child that cannot be built is left out, and its siblings are still added.
                if (auto made = BuildNode(child, ctx)) g.Adopt(std::move(made));
            }
        }
    }
    // Active last: a template's objects are detached and never run, so the order only
    // matters for what the copies start with.
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) g.SetActive(it->get<bool>());
}

std::unique_ptr<GameObject> BuildNode(const json& node, PrefabContext& ctx) {
    if (!node.is_object()) {
        ctx.Error("an object is not a JSON object");
        return nullptr;
    }
    std::unique_ptr<GameObject> g;
    if (auto it = node.find("prefab"); it != node.end()) {
        if (!it->is_string()) {
            ctx.Error("\"prefab\" is not a name");
            return nullptr;
        }
        // The inner template is parsed with its own context, so its paths are resolved against its
        // own root, not this tree's.
        const GameObject* inner = Prefabs::Get(it->get<std::string>());
        if (!inner) {
            ctx.Error("nested template \"" + it->get<std::string>() + "\" is unavailable");
            return nullptr;
        }
        // The cached template is shared, so the overrides below must go to a copy.
        g = GameObject::CloneDetached(*inner);
    } else {
        g = std::make_unique<GameObject>("GameObject");
    }
    ApplyNode(node, *g, ctx);
    return g;
}

}  // namespace

std::unique_ptr<GameObject> Prefabs::Parse(const std::string& text, const std::string& resourceName) {
    PrefabContext ctx(resourceName);
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    json doc = json::parse(text, nullptr, false, /*ignore_comments=*/true);
    if (doc.is_discarded()) {
        ctx.Error("not valid JSON");
        return nullptr;
    }
    if (!doc.is_object()) {
        ctx.Error("the top level is not an object");
        return nullptr;
    }
    // The root is built empty first so that bindings made while loading can resolve against it.
    std::unique_ptr<GameObject> root;
    // Here the root object exists only when BuildNode returns. Queued bindings can wait for that,
    // but a direct Resolve during Load would get null.
    if (doc.contains("prefab")) {
        root = BuildNode(doc, ctx);
        if (!root) return nullptr;
        ctx.SetRoot(root.get());
    } else {
        root = std::make_unique<GameObject>("GameObject");
        ctx.SetRoot(root.get());
        ApplyNode(doc, *root, ctx);
    }
    // Must run while ctx and the tree are both alive, since the queued functions point into them.
    ctx.Finish();
    return root;
}

// If A has a child made from B, and B a child made from A, loading holds [A, B] when A is asked
// for again. That call returns null without caching it, B is built without that child, and the
// outer call still stores A.
const GameObject* Prefabs::Get(std::string_view name) {
    Cache& cache = TheCache();
    if (auto it = cache.templates.find(name); it != cache.templates.end()) return it->second.get();
    std::string key(name);
    std::string path = "Prefabs/" + key;
    for (const auto& busy : cache.loading) {
        if (busy == key) {
            Log::Error("Template \"" + path + "\" contains itself");
            return nullptr;
        }
    }
    std::unique_ptr<GameObject> made;
    if (auto text = Resources::LoadText(path)) {
        cache.loading.push_back(key);
        made = Parse(*text, path);
        cache.loading.pop_back();
    }
    // Taken before the move; the object's address stays the same when the cache takes ownership.
    const GameObject* result = made.get();
    cache.templates[key] = std::move(made);
    return result;
}

GameObject* Prefabs::Instantiate(std::string_view name, GameObject* parent) {
    const GameObject* tpl = Get(name);
    if (!tpl) return nullptr;
    return GameObject::Instantiate(*tpl, parent);
}

// Destroys the templates, so pointers obtained from Get become invalid. Remembered failures go
// too, and those names are tried again on the next Get.
void Prefabs::ClearCache() { TheCache().templates.clear(); }

}  // namespace engine
