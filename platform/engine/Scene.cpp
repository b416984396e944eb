/*
 * Gathers the components that should run from the object tree, calls their frame hooks from that
 * list, and later frees what was queued for destruction. Collect serves both run steps, which
 * share scratch_ as a reusable buffer. The destroy queues hold Refs, so FlushDestroyed can skip a
 * target already gone. A new scene becomes current and remembers the one before it, which takes
 * over when it ends.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

namespace engine {
namespace {
Scene* g_current = nullptr;

void CallDestroyHooks(GameObject& obj, std::vector<Component*>& scratch);
}  // namespace

Scene::Scene() : root_(std::make_unique<GameObject>("SceneRoot")), previous_(g_current) {
    root_->isSceneRoot_ = true;
    g_current = this;
}

Scene::~Scene() {
    // Everything gets its OnDisable/OnDestroy, as on a scene unload.
    root_->PropagateDeactivation();
    std::vector<Component*> scratch;
    for (auto& ch : root_->children_) CallDestroyHooks(*ch, scratch);
    for (Component* c : scratch)
        if (c->awoken_) c->OnDestroy();
    root_.reset();
    if (g_current == this) g_current = previous_;
}

Scene* Scene::Current() { return g_current; }

GameObject* Scene::Find(std::string_view name) const {
    if (GameObject* g = root_->FindDeep(name)) return g;
    return nullptr;
}

void Scene::Collect(std::vector<Component*>& out) const {
    out.clear();
    // Iterative depth-first walk over active objects, in sibling order.
    std::vector<const GameObject*> stack;
    // Pushed in reverse so that the stack pops siblings in order: children A and B go in as B, A.
    // An object that is not pushed takes its whole subtree out of the walk.
    for (auto it = root_->children_.rbegin(); it != root_->children_.rend(); ++it)
        if ((*it)->activeSelf_ && !(*it)->destroyRequested_) stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        for (auto& c : g->components_)
            if (c->enabled_ && !c->destroyRequested_) out.push_back(c.get());
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
            if ((*it)->activeSelf_ && !(*it)->destroyRequested_) stack.push_back(it->get());
    }
}

void Scene::RunUpdates() {
    // A snapshot: components added during this step start next frame; destroys are
    // deferred to the end of the frame, so every pointer stays valid meanwhile.
    Collect(scratch_);
    std::vector<Component*> list;
    // Held in a local, out of reach of a Collect made from within a hook; the swap at the end
    // hands the allocation back.
    list.swap(scratch_);
    for (Component* c : list) {
        // Checked again: a hook earlier in the list may have switched this one off.
        if (!c->isActiveAndEnabled()) continue;
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!c->isActiveAndEnabled()) continue;
        }
        c->Update();
    }
    list.swap(scratch_);
}

// A component added after the snapshot of RunUpdates has not started, so it is passed over until
// its Start has run.
void Scene::RunLateUpdates() {
    Collect(scratch_);
    std::vector<Component*> list;
    list.swap(scratch_);
    for (Component* c : list)
        if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    list.swap(scratch_);
}

void Scene::QueueDestroy(GameObject* obj) { destroyObjects_.emplace_back(obj); }
void Scene::QueueDestroy(Component* comp) { destroyComponents_.emplace_back(comp); }

namespace {
// Calls no hook itself: it lists the components, those of children before their parent's, for the
// caller to run OnDestroy on.
void CallDestroyHooks(GameObject& obj, std::vector<Component*>& scratch) {
    for (auto& ch : obj.children()) CallDestroyHooks(*ch, scratch);
    for (auto& c : obj.components()) scratch.push_back(c.get());
}
}  // namespace

void Scene::FlushDestroyed() {
    // Destroy hooks may queue more destroys; loop until nothing is left.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // Taken out of the member first: a hook that queues another destroy then appends to the
        // emptied member, not to the vector being walked, and the outer loop picks it up.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject* o = c->owner_;
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            auto& list = o->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs) {
            GameObject* o = ref.Get();
            if (!o) continue;  // went with an ancestor
            if (o->activeInHierarchy()) o->PropagateDeactivation();
            std::vector<Component*> hooks;
            CallDestroyHooks(*o, hooks);
            for (Component* c : hooks)
                if (c->awoken_) c->OnDestroy();
            if (o->parent_) o->Detach().reset();
        }
    }
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    // Counting children leaves out the root itself: a root holding A, which holds B, gives 1 + 1 +
    // 0 = 2.
    std::vector<const GameObject*> stack{root_.get()};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        n += g->children_.size();
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    return n;
}

}  // namespace engine
