#pragma once
// Sprites by name: "Texture/<name>" PNGs, opened once and shared; sizes come from the file
// header and pixels are decoded when first drawn or read. 9-slice borders come from the
// resource "Config/SpriteBorders" ({"<file stem>": [left, bottom, right, top]}, pixels).
// A missing picture is logged once with its path and gives null.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Texture.h"

namespace engine {

class Sprites {
public:
    static std::shared_ptr<Sprite> Get(std::string_view name);
    // Makes a sprite known under a name (pictures made at run time).
    static void Put(std::string_view name, std::shared_ptr<Sprite> sprite);
    // Forgets every loaded sprite and the border table (tests, resource root changes).
    static void ClearCache();
};

}  // namespace engine
