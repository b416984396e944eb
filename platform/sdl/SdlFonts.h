#pragma once
// The game's fonts through SDL_ttf: one TTF_Font per (pixel size, weight), opened on first
// use and closed least-recently-used beyond a small cap. Also the engine's FontMetrics, so
// the UI lays labels out with the same font it is drawn with.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/engine/DrawList.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlFonts : public FontMetrics {
public:
    SdlFonts();
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // False when SDL_ttf or the font files are missing (text is then not drawn).
    bool ok() const { return ok_; }
    // The font at this pixel size (rounded, at least 1), or null.
    TTF_Font* Get(float pixelSize, bool bold);
    Vec2 Measure(const std::string& utf8, float fontSize, bool bold) override;
    size_t openCount() const { return fonts_.size(); }

    static constexpr size_t kMaxOpenFonts = 24;

private:
    struct Entry {
        int key;
        TTF_Font* font;
    };
    bool ok_ = false;
    bool ttfInit_ = false;
    std::string regular_, bold_;
    std::list<Entry> lru_;  // most recent first
    std::unordered_map<int, std::list<Entry>::iterator> fonts_;
};

}  // namespace engine
