/*
 * Finds the DejaVu files, opens them at the pixel sizes asked for and measures text with them. The
 * constructor settles ok_ once; without it Get returns null and Measure falls back to an estimate.
 * lru_ holds the open fonts and fonts_ points into its nodes, so entries must join and leave both
 * together.
 */
#include "platform/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/Log.h"

namespace engine {
namespace {

// DejaVu Sans covers every language the game ships (Latin, Cyrillic, Greek and more).
std::string FindFont(const char* file) {
    std::vector<std::filesystem::path> dirs;
    // Searched first, so the variable overrides the system directories.
    if (const char* env = std::getenv("NINEFOLD_FONT_DIR")) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/dejavu");
    dirs.emplace_back("/usr/local/share/fonts");
    for (const auto& d : dirs) {
        // With an error code, an unreadable directory is passed over instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(d / file, ec)) return (d / file).string();
    }
    return {};
}

}  // namespace

SdlFonts::SdlFonts() {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Text disabled: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    ttfInit_ = true;
    regular_ = FindFont("DejaVuSans.ttf");
    bold_ = FindFont("DejaVuSans-Bold.ttf");
    if (regular_.empty()) {
        Log::Error("Text disabled: font DejaVuSans.ttf not found (install fonts-dejavu-core or set NINEFOLD_FONT_DIR)");
        return;
    }
    // Without the bold file, bold text is drawn in the regular face.
    if (bold_.empty()) bold_ = regular_;
    ok_ = true;
}

SdlFonts::~SdlFonts() {
    if (FontMetrics::Current() == this) FontMetrics::SetCurrent(nullptr);
    // Fonts must be closed before TTF_Quit.
    for (auto& e : lru_) TTF_CloseFont(e.font);
    lru_.clear();
    fonts_.clear();
    if (ttfInit_) TTF_Quit();
}

// The cache owns the font: a later Get may close it, so callers must not keep the pointer.
TTF_Font* SdlFonts::Get(float pixelSize, bool bold) {
    if (!ok_) return nullptr;
    int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 1000);
    // Size 20 gives 40 for regular and 41 for bold, so no two fonts share a key.
    int key = size * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        // splice moves the node without invalidating the iterators kept in fonts_.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->font;
    }
    TTF_Font* font = TTF_OpenFont((bold ? bold_ : regular_).c_str(), size);
    if (!font) {
        Log::Error("Cannot open font at size " + std::to_string(size) + ": " + TTF_GetError());
        return nullptr;
    }
    lru_.push_front({key, font});
    fonts_[key] = lru_.begin();
    // The new font is at the front, so trimming from the back does not reach it.
    while (lru_.size() > kMaxOpenFonts) {
        fonts_.erase(lru_.back().key);
        TTF_CloseFont(lru_.back().font);
        lru_.pop_back();
    }
    return font;
}

Vec2 SdlFonts::Measure(const std::string& utf8, float fontSize, bool bold) {
    TTF_Font* font = Get(fontSize, bold);
    // A rough guess by bytes: "abcd" at size 20 measures 44 by 24.
    if (!font) return {utf8.size() * fontSize * 0.55f, fontSize * 1.2f};
    int w = 0, h = TTF_FontHeight(font);
    // Empty text is 0 wide but keeps the line height.
    if (!utf8.empty() && TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
