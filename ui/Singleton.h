#pragma once
// Base of the game's single-instance managers (one live instance per class T, made on
// first use). T is a component: `class AudioManager : public engine::ComponentT<AudioManager,
// Singleton<AudioManager>>`. An instance placed in the scene (or a template) is found and
// used; otherwise one is made on its own top object "(singleton) " + T::kTypeName.
//
// Once an instance has been destroyed the class counts as quitting while the scene it lived
// in is the current one, so that code running during the teardown cannot bring it back.
#include <mutex>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting()) {
            engine::Log::Warning(std::string("[Singleton] Instance '") + T::kTypeName +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(lock_);
        if (T* live = instance_.Get()) return live;
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) {
            engine::Log::Error(std::string("[Singleton] No scene to hold '") + T::kTypeName + "'");
            return nullptr;
        }
        auto found = scene->template FindObjectsOfType<T>(true);
        if (found.size() > 1)
            engine::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopenning the scene might fix it.");
        if (!found.empty()) {
            instance_ = found.front();
            engine::Log::Info("[Singleton] Using instance already created: " + found.front()->gameObject()->name);
            return found.front();
        }
        engine::GameObject* go = engine::GameObject::Create(std::string("(singleton) ") + T::kTypeName);
        T* made = go->template AddComponent<T>();
        instance_ = made;
        engine::Log::Info(std::string("[Singleton] An instance of ") + T::kTypeName +
                          " is needed in the scene, so '" + go->name + "' was created.");
        return made;
    }

    // The live instance without making one (null when there is none).
    static T* Existing() { return instance_.Get(); }
    // The live instance or the one placed in the current scene; never made for the asking.
    static T* InScene() {
        if (T* live = Existing()) return live;
        engine::Scene* scene = engine::Scene::Current();
        return scene && !scene->template FindObjectsOfType<T>(true).empty() ? Instance() : nullptr;
    }

    static bool applicationIsQuitting() {
        engine::Scene* s = engine::Scene::Current();
        return s && quittingScene_.Get() == &s->root();
    }

protected:
    void OnDestroy() override {
        // Only an instance that lived in a scene marks the class: templates are never awoken.
        engine::GameObject* top = gameObject();
        while (top->parent()) top = top->parent();
        if (engine::Scene* s = engine::Scene::Current(); s && top == &s->root()) quittingScene_ = top;
        if (instance_.Get() == static_cast<T*>(this)) instance_.Reset();
    }

private:
    static inline engine::Ref<T> instance_;
    static inline std::mutex lock_;
    // The root of the scene the instance died in; empty again once that scene is gone.
    static inline engine::Ref<engine::GameObject> quittingScene_;
};
