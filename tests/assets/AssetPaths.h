#pragma once
// Where the asset tests find the sources and what the build made of them.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace asset_paths {

inline std::filesystem::path ArtDir() { return std::filesystem::path(NF_SOURCE_DIR) / "assets" / "art"; }
inline std::filesystem::path TextureDir() { return std::filesystem::path(NF_BINARY_DIR) / "assets" / "Texture"; }
inline std::filesystem::path SoundDir() { return std::filesystem::path(NF_BINARY_DIR) / "assets" / "Sound"; }
inline std::filesystem::path ToolDir() { return std::filesystem::path(NF_BINARY_DIR) / "tools"; }

// Every SVG source under assets/art/, sorted.
inline std::vector<std::filesystem::path> SvgSources() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ArtDir()))
        if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace asset_paths
