#pragma once
// Scene objects kept for reuse under text keys (effects, pieces by shape id, jigsaw
// pieces and level cards). The pool's own object is where free objects are parked;
// pooled objects are never destroyed during a run.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class GameObjectPool : public engine::ComponentT<GameObjectPool> {
public:
    static constexpr const char* kTypeName = "GameObjectPool";

    // The single pool, made on first use under the top of the current scene.
    static GameObjectPool* Instance();

    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>, std::less<>> cache;

    void Init();
    void PreCreateAnim();
    engine::GameObject* FindUseable(std::string_view key) const;
    engine::GameObject* CreateObject(std::string_view key, const engine::GameObject* go);
    engine::GameObject* FindGo(std::string_view key);
    void Add(std::string_view key, engine::GameObject* go);
    void CollectObject(engine::GameObject* go);
    // Destroys every object kept under the key and forgets the key (a level's jigsaw pieces,
    // whose pictures are not kept once another level is cut).
    void Drop(std::string_view key);
    // Free to hand out: inactive, or still parked under the pool.
    bool IsFree(const engine::GameObject* go) const;

protected:
    void OnDestroy() override;

private:
    static inline engine::Ref<GameObjectPool> instance_;
};
