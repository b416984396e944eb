#pragma once
// Behaviour attached to a GameObject. Lifecycle hooks run as in common engines:
// Awake once when the object first becomes active in the scene, OnEnable/OnDisable
// when it becomes (in)active and enabled, Start before its first Update, OnDestroy
// when it is destroyed (at the end of the frame the destroy was asked in).
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class RectTransform;
class Component;
class PrefabContext;
class FieldDescriber;

// Source -> copy, for fixing up references inside a freshly instantiated tree.
class CloneMap {
public:
    void Add(const void* from, void* to) { map_[from] = to; }
    template <class T>
    T* Map(T* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? from : static_cast<T*>(it->second);
    }
    // Rewrites a reference that pointed into the template so that it points into the copy.
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (T* p = ref.Get()) ref = Map(p);
    }

private:
    std::unordered_map<const void*, void*> map_;
};

class Component : public Trackable {
public:
    Component() = default;
    Component(const Component& o) : Trackable(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    RectTransform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a tree was copied: point references that targeted the template into the copy.
    virtual void RemapReferences(const CloneMap&) {}
    // Fields from a template file (the component's JSON object; see Prefab.h). Unknown
    // fields are ignored; references to other objects of the template go through ctx.
    virtual void Load(const nlohmann::json& fields, PrefabContext& ctx) {}
    // Whether the component lists its template fields (see ComponentFields.h), and the list.
    virtual bool ListsFields() const { return false; }
    virtual void DescribeFields(FieldDescriber&) const {}

    // Timed routines owned by this component (see Routine.h). Starting one on an
    // inactive object is refused with a warning, as nothing would ever resume it.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Changes whenever the object leaves the active hierarchy; routines started before are void.
    uint64_t routineEpoch() const { return routineEpoch_; }

protected:
    // What a copy takes of the plain component.
    void CopyComponentState(const Component& from) { enabled_ = from.enabled_; }
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyRequested_ = false;
    uint64_t routineEpoch_ = 0;
};

// CRTP helper: gives a component its type name and copy-based Clone.
// `class Image : public ComponentT<Image> { public: static constexpr const char* kTypeName = "Image"; };`
// A derived component of a component: `class UITipPause : public ComponentT<UITipPause, UIFloatDialog>`.
template <class T, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    const char* TypeName() const override { return T::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace engine
