#pragma once
// A node of the scene tree: name, tag, layer, active flag, a rect transform, ordered
// children (first child is drawn first) and components. Parents own their children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"

namespace engine {

class Scene;

class GameObject : public Trackable {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A new object under `parent`, or at the top of the current scene when parent is null.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // A deep copy of `source` (object, components, children) under `parent` (or the scene top).
    static GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
    // A detached deep copy, owned by the caller (templates are kept this way).
    static std::unique_ptr<GameObject> CloneDetached(const GameObject& source);
    // Destroyed at the end of the current frame (or at once when not in a running scene).
    static void Destroy(GameObject* obj);
    static void Destroy(Component* comp);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    RectTransform& transform() { return transform_; }
    const RectTransform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroying() const { return destroyRequested_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    Scene* scene() const;  // the scene this object lives in, or null when detached
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves the object (ownership and all) under a new parent, as its last child.
    // With worldPositionStays the world position, rotation and scale are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->childCount() : 0) - 1); }
    bool IsChildOf(const GameObject* ancestor) const;
    // Detaches from the parent and hands ownership to the caller.
    std::unique_ptr<GameObject> Detach();
    // Takes ownership of a detached object as the last child.
    GameObject* Adopt(std::unique_ptr<GameObject> child);

    // A direct child by name; "a/b/c" walks a path of direct children.
    GameObject* Find(std::string_view path) const;
    // A direct child by name, else the first match in a depth-first walk in sibling order.
    GameObject* FindDeep(std::string_view name) const;
    std::string Path() const;  // "Canvas/UIGame/Center" (for logs and dumps)

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    // Lifecycle propagation when the subtree's effective activity changes.
    void PropagateActivation();    // became active in hierarchy
    void PropagateDeactivation();  // became inactive in hierarchy
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    static std::unique_ptr<GameObject> CopyTree(const GameObject& src, CloneMap& map,
                                                std::vector<Component*>& made);
    void MarkDestroy();

    RectTransform transform_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool isSceneRoot_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
