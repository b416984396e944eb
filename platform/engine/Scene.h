#pragma once
// The running scene: owns the tree of objects under a hidden root, runs the per-frame
// hooks of their components and carries out deferred destroys at the end of a frame.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene new objects go to. The newest live Scene is current.
    static Scene* Current();

    GameObject& root() { return *root_; }
    // First object with this name anywhere (depth-first, sibling order), active or not.
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return root_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        return root_->GetComponentsInChildren<T>(includeInactive);
    }

    // Frame steps, in the order the frame loop calls them.
    void RunUpdates();      // Start (first time) and Update of every active component
    void RunLateUpdates();  // LateUpdate of every active component
    void FlushDestroyed();  // end of frame: destroys queued objects and components

    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* comp);
    size_t ObjectCount() const;

private:
    void Collect(std::vector<Component*>& out) const;

    std::unique_ptr<GameObject> root_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Component*> scratch_;
    Scene* previous_ = nullptr;
};

}  // namespace engine
