/*
 * Finds sprites by name in one cache for the whole process and opens them from resources at the
 * first request. Get looks in the cache, then opens the PNG, names the sprite and gives it borders
 * from a table that is itself read on first need. Put writes to the same map, so a sprite put
 * under a name is found before a file is looked for.
 */
#include "platform/engine/ui/Sprites.h"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {
struct Cache {
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;  // null entries: known missing
    bool bordersLoaded = false;
    nlohmann::json borders = nlohmann::json::object();
};
// A function-local static is built at the first call, so the cache does not depend on the order of
// static initialisation.
Cache& TheCache() {
    static Cache c;
    return c;
}

const nlohmann::json& Borders() {
    Cache& c = TheCache();
    if (c.bordersLoaded) return c.borders;
    // Set before the attempt, so a missing or malformed table is tried, and logged, once until
    // ClearCache.
    c.bordersLoaded = true;
    auto text = Resources::TryLoadText("Config/SpriteBorders");
    if (!text) return c.borders;
    // With exceptions off, bad JSON comes back as a discarded value instead of throwing.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("\"Config/SpriteBorders\" is not a JSON object; sprites get no 9-slice borders");
        return c.borders;
    }
    c.borders = std::move(parsed);
    return c.borders;
}

void ApplyBorders(Sprite& s, const std::string& name) {
    const auto& table = Borders();
    // "Icons/gold" gives "gold"; a name without a slash is its own stem.
    std::string stem = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    // The full name wins over the stem, so pictures with equal file names in different folders can
    // have different borders.
    auto it = table.find(name);
    if (it == table.end()) it = table.find(stem);
    if (it == table.end()) return;
    const auto& b = *it;
    if (!b.is_array() || b.size() != 4 || !std::all_of(b.begin(), b.end(), [](auto& v) { return v.is_number(); })) {
        Log::Error("\"Config/SpriteBorders\" entry \"" + stem + "\" is not [left, bottom, right, top]");
        return;
    }
    for (int i = 0; i < 4; ++i) s.border[i] = std::max(0.0f, b[i].get<float>());
}
}  // namespace

std::shared_ptr<Sprite> Sprites::Get(std::string_view nameView) {
    std::string name(nameView);
    Cache& c = TheCache();
    if (auto it = c.sprites.find(name); it != c.sprites.end()) return it->second;
    std::string path = "Texture/" + name;
    std::shared_ptr<Sprite> sprite;
    if (auto file = Resources::Locate(path)) {
        if (auto tex = Texture::OpenPng(file->string(), name)) {  // decoded when first drawn or read
            sprite = Sprite::FromTexture(std::move(tex));
            sprite->name = name;
            ApplyBorders(*sprite, name);
        } else {
            Log::Error("Sprite \"" + path + "\" could not be read");
        }
    } else {
        Log::Error("Sprite \"" + path + "\" not found");
    }
    // Failures are stored too, as null, so later requests neither touch the disk nor log again.
    c.sprites[name] = sprite;
    return sprite;
}

void Sprites::Put(std::string_view name, std::shared_ptr<Sprite> sprite) {
    TheCache().sprites[std::string(name)] = std::move(sprite);
}

void Sprites::ClearCache() {
    Cache& c = TheCache();
    c.sprites.clear();
    // Must be reset with the table, or Borders would go on returning the emptied one.
    c.bordersLoaded = false;
    c.borders = nlohmann::json::object();
}

}  // namespace engine
