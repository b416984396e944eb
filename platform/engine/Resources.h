#pragma once
// Resources by path, as the game names them: "Prefabs/UIHome", "Texture/block_bg_x144",
// "Sound/btn_click.mp3", "Config/Level/1", "Text/default". A path is looked up under
// each resource root in turn (source assets first, then the build's generated assets).
// A missing or unreadable resource is logged with its path and gives an empty result.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // Roots searched in order. Defaults: $NINEFOLD_ASSETS (colon separated), then the
    // folders the build was configured with.
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& Roots();

    // The file for a resource path: tried as given, then with the extensions
    // .txt .json .csv .png .wav .ogg .mp3 (resource paths usually carry none).
    static std::optional<std::filesystem::path> Locate(std::string_view path);

    // Whole text of a text resource; nullopt (and an error line naming the path) when missing.
    static std::optional<std::string> LoadText(std::string_view path);
    // Same, without the error line, for resources that may legitimately be absent.
    static std::optional<std::string> TryLoadText(std::string_view path);

    // Names (file names without extension) of the files directly in a resource folder,
    // merged over all roots, sorted, without duplicates.
    static std::vector<std::string> List(std::string_view folder);
};

}  // namespace engine
