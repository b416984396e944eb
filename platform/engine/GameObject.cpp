/*
 * Keeps the scene tree and turns changes in it into component lifecycle calls. An object is active
 * only when it and all its ancestors up to a scene root are switched on; attaching, adopting,
 * detaching, reparenting and SetActive compare or test that state and pass the difference down the
 * subtree. Copies are built detached, have their references remapped, and come alive only when
 * adopted. Destruction inside the current scene is queued there, while detached parts go at once.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace engine {

// ---- Component ------------------------------------------------------------

Component::~Component() = default;

// Needs an owner, which AttachComponent or CopyTree sets; the same goes for name().
RectTransform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyRequested_ && owner_ && owner_->activeInHierarchy();
}

// enableCalled_ records whether OnEnable is outstanding, so the two hooks alternate. Under an
// inactive object only the flag changes, and ActivateComponent delivers OnEnable later.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (on && !enableCalled_) {
        // Set before the hook runs, so a nested call from inside it does not fire it twice.
        enableCalled_ = true;
        OnEnable();
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

// Returns 0 when the routine is refused: no scheduler, no active owner, or a component already
// being destroyed.
RoutineId Component::StartRoutine(Routine routine) {
    RoutineScheduler* s = RoutineScheduler::Current();
    if (!s || !owner_ || !owner_->activeInHierarchy() || destroyRequested_) {
        Log::Warning(std::string("StartRoutine on inactive \"") + (owner_ ? owner_->name : "?") + "\" ignored");
        return 0;
    }
    return s->Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->Stop(id);
}

void Component::StopAllRoutines() {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->StopAllOwnedBy(this);
}

// ---- GameObject -----------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() {
    // Children first, then components, so that a component's destructor never sees
    // half-destroyed descendants.
    children_.clear();
    components_.clear();
}

// Walks to the topmost ancestor and accepts it only if it is the root of the current scene; a tree
// under another scene's root gives null.
Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    if (!g->isSceneRoot_) return nullptr;
    Scene* s = Scene::Current();
    return (s && &s->root() == g) ? s : nullptr;
}

bool GameObject::activeInHierarchy() const {
    const GameObject* g = this;
    while (g) {
        if (!g->activeSelf_) return false;
        if (g->isSceneRoot_) return true;
        g = g->parent_;
    }
    return false;  // detached trees (templates) never run
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    if (!parent) {
        Scene* s = Scene::Current();
        if (!s) {
            Log::Error("GameObject::Create(\"" + obj->name + "\") with no parent and no scene");
            return nullptr;
        }
        parent = &s->root();
    }
    return parent->Adopt(std::move(obj));
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before activation, because Awake may already ask for the transform or
    // name.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (activeInHierarchy()) ActivateComponent(*raw);
    return raw;
}

// Awake runs once in a component's life, even if it is disabled; OnEnable runs on each return to
// activity.
void GameObject::ActivateComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Conditions are read after Awake, which may itself have disabled or destroyed the component
    // or switched the object off.
    if (c.enabled_ && !c.enableCalled_ && !c.destroyRequested_ && activeInHierarchy()) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
}

void GameObject::DeactivateComponent(Component& c) {
    // Advanced for disabled components too, hence outside the check below.
    ++c.routineEpoch_;
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

void GameObject::PropagateActivation() {
    // Indexes, not iterators: hooks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        // A hook may have switched this object or a parent off, so activity is tested again before
        // each component.
        if (!activeInHierarchy()) return;
        ActivateComponent(*components_[i]);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i].get();
        if (ch->activeSelf_ && activeInHierarchy()) ch->PropagateActivation();
    }
}

// Callers first change the flag or the parent link, so hooks already see the object as inactive.
// Children switched off themselves are skipped, as they were not active before.
void GameObject::PropagateDeactivation() {
    for (size_t i = 0; i < components_.size(); ++i) DeactivateComponent(*components_[i]);
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->PropagateDeactivation();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The change reaches the hierarchy only under an active chain of parents; one walk up
    // instead of one before and one after (drags switch lights on every step).
    if (!isSceneRoot_ && !(parent_ && parent_->activeInHierarchy())) return;
    if (active) PropagateActivation();
    else PropagateDeactivation();
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is clamped and means the final position, after removal: in A, B, C, D, moving A to 2
// first leaves B, C, D and then gives B, C, A, D.
void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == to) return;
    auto self = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + to, std::move(self));
}

std::unique_ptr<GameObject> GameObject::Detach() {
    if (!parent_) return nullptr;
    // Must be read while the parent link still stands; once it is cut the answer is false.
    bool was = activeInHierarchy();
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    sib.erase(it);
    // Cut before the hooks run, while `self` keeps the object alive. A caller that drops the
    // returned pointer destroys the object.
    parent_ = nullptr;
    if (was) PropagateDeactivation();
    return self;
}

GameObject* GameObject::Adopt(std::unique_ptr<GameObject> child) {
    if (!child) return nullptr;
    GameObject* raw = child.get();
    if (raw->parent_) {
        Log::Error("GameObject::Adopt: \"" + raw->name + "\" already has a parent");
        return raw;
    }
    // Link and list entry are both in place before activation, so hooks see the finished
    // hierarchy.
    raw->parent_ = this;
    children_.push_back(std::move(child));
    if (raw->activeInHierarchy()) raw->PropagateActivation();
    return raw;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (!newParent) {
        Scene* s = Scene::Current();
        if (!s) return;
        newParent = &s->root();
    }
    if (newParent == parent_) {
        SetAsLastSibling();
        return;
    }
    // Moving under its own descendant would make a cycle that no upward walk could leave.
    // IsChildOf counts the object itself, so that case is refused too.
    if (newParent->IsChildOf(this)) {
        Log::Error("SetParent: \"" + name + "\" cannot become a child of its own descendant");
        return;
    }
    if (!parent_) {
        Log::Error("SetParent: \"" + name + "\" is detached; use Adopt");
        return;
    }
    // World placement and activity are taken before the move, since both depend on the old parent
    // chain.
    Affine oldWorld = transform_.LocalToWorld();
    float oldZ = transform_.position().z;
    bool was = activeInHierarchy();

    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    sib.erase(it);
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));

    if (worldPositionStays) {
        // Undoing the new parent's world transform leaves the local one that reproduces the old
        // world placement.
        Affine local = newParent->transform().WorldToLocal() * oldWorld;
        transform_.rotationZ = local.RotationDegrees();
        // A negative determinant means a mirrored transform: a = 1, d = -1 with b = c = 0 gives
        // -1. The mirroring is carried by the y scale.
        float det = local.a * local.d - local.b * local.c;
        transform_.localScale.x = local.ScaleX();
        transform_.localScale.y = det < 0 ? -local.ScaleY() : local.ScaleY();
        float parentZ = newParent->transform().position().z;
        // Depth is not part of the 2D transform, so it is worked out apart: world z 5 under a
        // parent at 2 becomes 3.
        transform_.SetLocalPosition({local.tx, local.ty, oldZ - parentZ});
    }

    // Only a difference in activity fires hooks; a move between two active parents disables and
    // enables nothing.
    bool now = activeInHierarchy();
    if (!was && now) PropagateActivation();
    else if (was && !now) PropagateDeactivation();
}

// For "a/b", the first pass finds child "a" and leaves "b" for the next. At each step the first
// sibling with the name is taken, without trying a later namesake if the rest of the path fails.
// An empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name == part) { next = ch.get(); break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

// Each level checks all its direct children before descending into the first of them.
GameObject* GameObject::FindDeep(std::string_view n) const {
    for (auto& ch : children_)
        if (ch->name == n) return ch.get();
    for (auto& ch : children_)
        if (GameObject* g = ch->FindDeep(n)) return g;
    return nullptr;
}

// The scene root's own name is left out, so paths begin at its children.
std::string GameObject::Path() const {
    if (!parent_ || parent_->isSceneRoot_) return name;
    return parent_->Path() + "/" + name;
}

// Fields and lists are filled directly, without AttachComponent or Adopt, so no hook runs during
// the copy. Components and children marked for destruction are left out, and `made` collects the
// new components for the remapping pass.
std::unique_ptr<GameObject> GameObject::CopyTree(const GameObject& src, CloneMap& map,
                                                 std::vector<Component*>& made) {
    auto copy = std::make_unique<GameObject>(src.name);
    map.Add(&src, copy.get());
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->activeSelf_ = src.activeSelf_;
    RectTransform& t = copy->transform_;
    const RectTransform& s = src.transform_;
    t.anchorMin = s.anchorMin;
    t.anchorMax = s.anchorMax;
    t.pivot = s.pivot;
    t.anchoredPosition = s.anchoredPosition;
    t.sizeDelta = s.sizeDelta;
    t.localZ = s.localZ;
    t.localScale = s.localScale;
    t.rotationZ = s.rotationZ;
    for (auto& c : src.components_) {
        if (c->destroyRequested_) continue;
        auto cc = c->Clone();
        cc->owner_ = copy.get();
        map.Add(c.get(), cc.get());
        made.push_back(cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : src.children_) {
        if (ch->destroyRequested_) continue;
        auto cch = CopyTree(*ch, map, made);
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

std::unique_ptr<GameObject> GameObject::CloneDetached(const GameObject& source) {
    CloneMap map;
    std::vector<Component*> made;
    auto copy = CopyTree(source, map, made);
    // Waits for the whole tree, because a component may refer to an object copied after it.
    for (Component* c : made) c->RemapReferences(map);
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& source, GameObject* parent) {
    if (!parent) {
        Scene* s = Scene::Current();
        if (!s) {
            Log::Error("Instantiate(\"" + source.name + "\") with no parent and no scene");
            return nullptr;
        }
        parent = &s->root();
    }
    // Awake and OnEnable run inside Adopt, when references already point into the copy.
    return parent->Adopt(CloneDetached(source));
}

// Marks the whole subtree, so a later Destroy on a descendant returns early instead of queueing it
// again.
void GameObject::MarkDestroy() {
    destroyRequested_ = true;
    for (auto& ch : children_) ch->MarkDestroy();
}

void GameObject::Destroy(GameObject* obj) {
    if (!obj || obj->isSceneRoot_ || obj->destroyRequested_) return;
    if (Scene* s = obj->scene()) {
        obj->MarkDestroy();
        s->QueueDestroy(obj);
        return;
    }
    // Detached: nothing runs on it, so it can go at once when someone owns it.
    if (obj->parent_) obj->Detach().reset();
    else Log::Error("Destroy: \"" + obj->name + "\" is a detached root; its owner must release it");
}

// In the current scene the component stays in the list, marked, and GetComponent passes over it.
// Elsewhere it is deleted before this returns, so the caller's pointer is dead; with no owner it
// is only marked.
void GameObject::Destroy(Component* comp) {
    if (!comp || comp->destroyRequested_) return;
    comp->destroyRequested_ = true;
    if (Scene* s = comp->owner_ ? comp->owner_->scene() : nullptr) {
        s->QueueDestroy(comp);
        return;
    }
    if (GameObject* o = comp->owner_) {
        auto& list = o->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [comp](auto& p) { return p.get() == comp; }),
                   list.end());
    }
}

}  // namespace engine
