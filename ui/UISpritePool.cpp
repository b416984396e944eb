/*
 * Collects the PNG pictures under Texture into a list and finds them by scanning for an exact
 * name. GetSpriteByName finds nothing until LoadAllSprite has run; SpriteOrLoad works either way,
 * but does not add what it loads to the pool.
 */
#include "ui/UISpritePool.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Sprites.h"

UISpritePool& UISpritePool::Instance() {
    static UISpritePool pool;
    return pool;
}

void UISpritePool::LoadAllSprite() {
    // Starting from an empty list keeps a repeated load from adding duplicates.
    allSpritesList.clear();
    for (const std::string& name : engine::Resources::List("Texture")) {
        auto file = engine::Resources::Locate("Texture/" + name);
        if (!file || file->extension() != ".png") continue;
        auto sprite = engine::Sprites::Get(name);  // logs an unreadable picture itself
        if (!sprite) continue;
        // The rename is done on a copy, so the sprite returned by Sprites::Get keeps its own name
        // for other holders.
        if (sprite->name != name) {
            // Pool lookups are by the file's own name.
            auto named = std::make_shared<engine::Sprite>(*sprite);
            named->name = name;
            sprite = std::move(named);
        }
        allSpritesList.push_back(std::move(sprite));
    }
}

std::shared_ptr<engine::Sprite> UISpritePool::GetSpriteByName(std::string_view name) const {
    for (const auto& s : allSpritesList)
        if (s && s->name == name) return s;
    return nullptr;
}

std::shared_ptr<engine::Sprite> UISpritePool::SpriteOrLoad(std::string_view name) const {
    if (auto pooled = GetSpriteByName(name)) return pooled;
    return engine::Sprites::Get(name);
}
