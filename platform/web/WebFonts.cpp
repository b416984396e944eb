/*
 * Measures and draws text with stb_truetype on the CPU; the result is an RGBA picture in memory.
 * Measure and Render both decode UTF-8 to code points, scale the face to a whole pixel size and
 * sum advances and kerning through LineWidth, so they agree on how wide a line is. Both need the
 * two faces the constructor opens: if either is missing, Measure returns an empty size and Render
 * returns false.
 */
#include "platform/web/WebFonts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/engine/Log.h"

namespace engine {

// stbtt_fontinfo points into data instead of copying it, so the bytes must stay unchanged for as
// long as the face is used.
struct WebFonts::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

bool ReadFile(const std::string& file, std::vector<unsigned char>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte gives the number of continuation bytes: 0xC3 >> 5 is 6, so one follows; a
        // stray continuation byte gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is bad, which also keeps the loop below from
        // reading past it.
        bool bad = extra < 0 || i + extra >= n + (extra == 0);
        // The mask keeps the lead byte's payload bits. For C3 A9, 0xC3 & 0x1F is 3, then 3 << 6 |
        // 0x29 gives U+00E9.
        uint32_t cp = bad ? 0 : extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; !bad && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) bad = true;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        out.push_back(bad ? 0xFFFD : cp);
        // After a bad byte decoding resumes at the very next one, so a broken sequence does not
        // swallow the valid text behind it.
        i += bad ? 1 : extra + 1;
    }
    return out;
}

WebFonts::WebFonts(const std::string& regularFile, const std::string& boldFile) {
    auto open = [](const std::string& file) -> Face* {
        auto* face = new Face;
        if (!ReadFile(file, face->data) ||
            !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
            Log::Error("Cannot open font \"" + file + "\"; text is not drawn");
            delete face;
            return nullptr;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        return face;
    };
    regular_ = open(regularFile);
    bold_ = open(boldFile);
    ok_ = regular_ && bold_;
    if (!bold_) bold_ = regular_;
}

WebFonts::~WebFonts() {
    // Without a bold face both pointers hold the same object, which must be deleted once.
    if (bold_ != regular_) delete bold_;
    delete regular_;
}

float WebFonts::LineWidth(Face& face, const std::vector<uint32_t>& text, size_t begin, size_t end, float scale) {
    float x = 0;
    for (size_t i = begin; i < end; ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(text[i]), &advance, &bearing);
        x += advance * scale;
        if (i + 1 < end)
            x += stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(text[i]), static_cast<int>(text[i + 1])) *
                 scale;
    }
    return x;
}

Vec2 WebFonts::Measure(const std::string& utf8, float fontSize, bool bold) {
    Face* face = ok_ ? FaceFor(bold) : nullptr;
    if (!face || fontSize <= 0) return {};
    float scale = stbtt_ScaleForMappingEmToPixels(&face->info, std::max(1.0f, std::round(fontSize)));
    auto text = DecodeUtf8(utf8);
    float widest = 0;
    int lines = 1;
    size_t start = 0;
    // i runs one past the last character so that the final line is closed like the others: "a\nb"
    // gives two lines, and empty text still has the height of one.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            widest = std::max(widest, LineWidth(*face, text, start, i, scale));
            if (i < text.size()) ++lines;
            start = i + 1;
        }
    }
    float lineHeight = std::ceil((face->ascent - face->descent) * scale);
    return {std::ceil(widest), lineHeight * lines};
}

bool WebFonts::Render(const std::string& utf8, float fontSize, bool bold, int wrapWidth, int align, Label& out) {
    Face* face = ok_ ? FaceFor(bold) : nullptr;
    if (!face || fontSize <= 0) return false;
    float scale = stbtt_ScaleForMappingEmToPixels(&face->info, std::max(1.0f, std::round(fontSize)));
    auto text = DecodeUtf8(utf8);

    // Break into lines: at '\n', then (with a wrap width) at the last space that still fits.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') continue;
        size_t b = start;
        // Each round measures the rest of the paragraph and, if it is too wide, cuts at the
        // rightmost space whose left part fits. In "aa bb cc" with room for "aa bb", cut is 6: the
        // line takes characters 0 to 4, the space at 5 is dropped and b becomes 6.
        while (wrapWidth > 0 && LineWidth(*face, text, b, i, scale) > wrapWidth) {
            size_t cut = i;
            while (cut > b && !(text[cut - 1] == ' ' && LineWidth(*face, text, b, cut - 1, scale) <= wrapWidth)) --cut;
            if (cut == b) break;  // one word wider than the wrap width stays whole
            lines.push_back({b, cut - 1, LineWidth(*face, text, b, cut - 1, scale)});
            b = cut;
        }
        lines.push_back({b, i, LineWidth(*face, text, b, i, scale)});
        start = i + 1;
    }
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const int lineHeight = static_cast<int>(std::ceil((face->ascent - face->descent) * scale));
    out.width = std::max(1, static_cast<int>(std::ceil(widest)));
    out.height = std::max(1, lineHeight * static_cast<int>(lines.size()));
    std::vector<uint8_t> alpha(static_cast<size_t>(out.width) * out.height, 0);

    const float baseline = face->ascent * scale;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        // Alignment is relative to the widest line, not to wrapWidth: with lines of 100 and 60
        // pixels the shorter one starts at 0, 20 or 40 for left, centre or right.
        float x = align == 0 ? 0 : align == 2 ? widest - l.width : (widest - l.width) * 0.5f;
        const int top = static_cast<int>(li) * lineHeight;
        for (size_t i = l.begin; i < l.end; ++i) {
            const int cp = static_cast<int>(text[i]);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&face->info, cp, &advance, &bearing);
            int x0, y0, x1, y1;
            // The fraction of x goes into the rasterizer and the whole part into ox, so at x =
            // 12.25 the glyph is drawn shifted by 0.25 from column 12.
            float shift = x - std::floor(x);
            stbtt_GetCodepointBitmapBoxSubpixel(&face->info, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                std::vector<unsigned char> glyph(static_cast<size_t>(gw) * gh);
                stbtt_MakeCodepointBitmapSubpixel(&face->info, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
                const int ox = static_cast<int>(std::floor(x)) + x0;
                const int oy = top + static_cast<int>(std::lround(baseline)) + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    int py = oy + gy;
                    if (py < 0 || py >= out.height) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        int px = ox + gx;
                        if (px < 0 || px >= out.width) continue;
                        uint8_t& a = alpha[static_cast<size_t>(py) * out.width + px];
                        // Neighbouring glyph boxes may overlap; their coverage adds up and stops
                        // at 255 instead of wrapping round.
                        a = static_cast<uint8_t>(std::min(255, a + glyph[static_cast<size_t>(gy) * gw + gx]));
                    }
                }
            }
            x += advance * scale;
            if (i + 1 < l.end) x += stbtt_GetCodepointKernAdvance(&face->info, cp, static_cast<int>(text[i + 1])) * scale;
        }
    }
    out.rgba.assign(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) out.rgba[i * 4 + 3] = alpha[i];
    return true;
}

}  // namespace engine
