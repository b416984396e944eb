#pragma once
// Every interface picture of the game under "Texture/", found by name. Listing them is cheap:
// a sprite knows its size from the file header and decodes its pixels when first drawn or read.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Texture.h"

class UISpritePool {
public:
    static UISpritePool& Instance();

    std::vector<std::shared_ptr<engine::Sprite>> allSpritesList;

    void LoadAllSprite();
    // The first sprite of that exact name; null when there is none (the image shows nothing).
    std::shared_ptr<engine::Sprite> GetSpriteByName(std::string_view name) const;
    // The pool's sprite of that name, else the picture loaded by name: the pool is filled at
    // start-up, and tools and tests that skip it still get the picture. Null when neither has it.
    std::shared_ptr<engine::Sprite> SpriteOrLoad(std::string_view name) const;
};
