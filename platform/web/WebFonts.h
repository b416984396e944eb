#pragma once
// The game's fonts in the browser build: DejaVu Sans (regular and bold) through stb_truetype.
// Lays labels out as the desktop's SDL_ttf does (one line, or lines broken at '\n' and,
// when a wrap width is given, between words) and renders them as white RGBA pictures
// whose alpha is the glyph coverage. Also the engine's FontMetrics.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/DrawList.h"

namespace engine {

class WebFonts : public FontMetrics {
public:
    // Reads the two font files; ok() is false when either is missing (text is then not drawn).
    WebFonts(const std::string& regularFile, const std::string& boldFile);
    ~WebFonts() override;
    WebFonts(const WebFonts&) = delete;
    WebFonts& operator=(const WebFonts&) = delete;

    bool ok() const { return ok_; }
    Vec2 Measure(const std::string& utf8, float fontSize, bool bold) override;

    struct Label {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // top row first
    };
    // wrapWidth < 0: one line per '\n'; > 0: also break between words beyond that width.
    // align: 0 left, 1 centre, 2 right (of each line within the widest).
    bool Render(const std::string& utf8, float fontSize, bool bold, int wrapWidth, int align, Label& out);

private:
    struct Face;
    Face* FaceFor(bool bold) { return bold ? bold_ : regular_; }
    float LineWidth(Face& face, const std::vector<uint32_t>& text, size_t begin, size_t end, float scale);

    Face* regular_ = nullptr;
    Face* bold_ = nullptr;
    bool ok_ = false;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace engine
