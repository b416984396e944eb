#pragma once
// Every interface picture of the game, loaded once from "Texture/" and found by name.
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
};
