#pragma once
// Templates ("Prefabs/" + name): trees of objects kept as JSON files under assets/Prefabs/.
// A template is parsed once and kept detached; Instantiate makes live copies of it.
//
// File format (one object; children nest the same way):
//   {
//     "name": "UIPause", "tag": "Untagged", "layer": 5, "active": true,
//     "rect": { "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//               "pos": [0,0], "size": [0,0], "z": 0, "scale": [1,1,1], "rot": 0 },
//     "components": [ { "type": "Image", "sprite": "panel", "color": "#FFFFFF" }, ... ],
//     "children": [ ... ],
//     "prefab": "ItemBlock"   // optional: this node is a copy of another template,
//                             // then "name"/"rect"/"active" given here override it
//   }
// Every member is optional. Component fields are read by the component's Load; a field
// that names another object of the template holds its path from the template root
// ("Viewport/Content", "" for the root) and is bound through PrefabContext::Bind.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace engine {

class PrefabContext {
public:
    explicit PrefabContext(std::string resourceName) : resource_(std::move(resourceName)) {}

    // Binds `ref` to the component T (or the object, for T = GameObject) at the path held in
    // `pathValue`, once the whole template is built. A missing object or component is logged
    // with the template's name and the component that asked, and leaves the reference empty.
    template <class T>
    void Bind(Ref<T>& ref, const nlohmann::json& pathValue) {
        if (!pathValue.is_string()) return;
        std::string path = pathValue.get<std::string>();
        Ref<T>* target = &ref;
        Later([this, target, path] {
            GameObject* g = Resolve(path);
            if (!g) return;
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = g;
            } else {
                T* c = g->GetComponent<T>();
                if (!c) Error("no component of the expected type on \"" + path + "\"");
                *target = c;
            }
        });
    }
    // For fields that hold a list of paths. Runs with the component it was queued for.
    void Later(std::function<void()> fn) { later_.push_back({where_, std::move(fn)}); }
    GameObject* Resolve(const std::string& path) const;
    // Logged with the template's name and, while one loads, the component.
    void Error(const std::string& text) const;
    // The component being loaded (component "Image" on "Icon"); empty between components.
    void SetWhere(std::string where) { where_ = std::move(where); }
    const std::string& resource() const { return resource_; }

    // Loader side.
    void SetRoot(GameObject* root) { root_ = root; }
    void Finish();

private:
    std::string resource_;
    GameObject* root_ = nullptr;
    std::string where_;
    std::vector<std::pair<std::string, std::function<void()>>> later_;
};

// Maps a component type name ("Image", "MainMap") to a factory. The engine registers its
// own components; the game registers its components at start-up.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& Instance();
    template <class T>
    void Register() {
        factories_[T::kTypeName] = [] { return std::make_unique<T>(); };
    }
    std::unique_ptr<Component> Make(std::string_view typeName) const;
    bool Has(std::string_view typeName) const { return factories_.count(std::string(typeName)) > 0; }

private:
    std::unordered_map<std::string, Factory> factories_;
};

class Prefabs {
public:
    // The template "Prefabs/" + name, parsed on first use; null (and a logged error naming
    // the path) when it is missing or malformed.
    static const GameObject* Get(std::string_view name);
    // A live copy of the template under parent (the scene top when null); null on failure.
    static GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);
    // Builds a detached tree from JSON text (tools and tests).
    static std::unique_ptr<GameObject> Parse(const std::string& text, const std::string& resourceName);
    static void ClearCache();
};

}  // namespace engine
