/*
 * Reuses scene objects through a list kept under each text key. CreateObject hands out a free
 * object of the key and instantiates the template only when none is free; CollectObject parks an
 * object so that it is free again. Freedom is not stored but read from the active flag and the
 * parent, so a caller must move what it receives out from under the pool, or the next request for
 * the key returns the same object.
 */
#include "ui/GameObjectPool.h"

#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"

using engine::GameObject;

GameObjectPool* GameObjectPool::Instance() {
    if (GameObjectPool* p = instance_.Get(); p && !p->gameObject()->IsDestroying()) return p;
    GameObject* go = GameObject::Create("GameObjectPool");
    GameObjectPool* pool = go->AddComponent<GameObjectPool>();
    pool->Init();
    instance_ = pool;
    return pool;
}

// Resets only its own entry: Instance() may already have put a new pool there while this one was
// being destroyed.
void GameObjectPool::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

// Forgets the references only; objects made earlier are not destroyed.
void GameObjectPool::Init() { cache.clear(); }

void GameObjectPool::PreCreateAnim() {
    Init();
    struct Effect {
        const char* key;
        const char* resource;
    };
    // The three score effects are asked for twice: the second ask finds the first copy,
    // which is parked under the pool and so free.
    for (const Effect& e : {Effect{"ItemEfSocre", "ItemEfScore"}, Effect{"ItemEfCombo", "ItemEfCombo"},
                            Effect{"ItemEfGood", "ItemEfGood"}}) {
        const GameObject* tpl = engine::Prefabs::Get(e.resource);
        if (!tpl) continue;
        CreateObject(e.key, tpl);
        CreateObject(e.key, tpl);
    }
    if (const GameObject* tpl = engine::Prefabs::Get("ItemNoMoveTip")) CreateObject("NoSpace", tpl);
    // CreateObject returns its objects active, so they are hidden here once all exist.
    for (auto& [key, list] : cache)
        for (auto& ref : list)
            if (GameObject* g = ref.Get()) g->SetActive(false);
}

bool GameObjectPool::IsFree(const GameObject* go) const {
    return !go->activeSelf() || go->parent() == gameObject();
}

GameObject* GameObjectPool::FindUseable(std::string_view key) const {
    auto it = cache.find(key);
    if (it == cache.end()) return nullptr;
    for (const auto& ref : it->second)
        if (GameObject* g = ref.Get(); g && IsFree(g)) return g;
    return nullptr;
}

GameObject* GameObjectPool::CreateObject(std::string_view key, const GameObject* go) {
    if (GameObject* free = FindUseable(key)) {
        free->SetActive(true);
        return free;
    }
    if (!go) {
        engine::Log::Error("GameObjectPool: no template to make \"" + std::string(key) + "\"");
        return nullptr;
    }
    GameObject* made = GameObject::Instantiate(*go, gameObject());
    made->SetActive(true);
    Add(key, made);
    return made;
}

GameObject* GameObjectPool::FindGo(std::string_view key) {
    GameObject* free = FindUseable(key);
    if (free) free->SetActive(true);
    return free;
}

void GameObjectPool::Add(std::string_view key, GameObject* go) {
    if (!go) return;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(std::string(key), std::vector<engine::Ref<GameObject>>{}).first;
    it->second.emplace_back(go);
}

// The object stays in its key's list while in use, so no key is needed here. One that was never
// added is parked but not found again.
void GameObjectPool::CollectObject(GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    if (go->parent() != gameObject()) go->SetParent(gameObject(), false);
}

// Objects still in use under the key are destroyed too.
void GameObjectPool::Drop(std::string_view key) {
    auto it = cache.find(key);
    if (it == cache.end()) return;
    for (auto& ref : it->second)
        if (GameObject* g = ref.Get()) GameObject::Destroy(g);
    cache.erase(it);
}
