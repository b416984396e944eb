/*
 * Turns colour texts into engine colours and loads local PNG files into images. ColorWithHtmlStr
 * sends texts starting with '#' to Hex and others to Named, with black as the result of any
 * failure. SetTexture is a coroutine that works out a file path, loads the picture and reports the
 * end through a callback, whether or not the load worked.
 */
#include "ui/UIUtils.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Image.h"

namespace {

// Reads count components of digits characters each; s must hold at least count * digits
// characters, which the caller ensures by switching on the length. On a bad character it returns
// false, with out possibly half filled.
bool Hex(std::string_view s, float* out, int count, int digits) {
    for (int i = 0; i < count; ++i) {
        int v = 0;
        for (int d = 0; d < digits; ++d) {
            // The cast matters: std::tolower is undefined for negative values, which a plain char
            // above 127 can have.
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i * digits + d])));
            int h = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (h < 0) return false;
            v = v * 16 + h;
        }
        // One digit stands for itself doubled, and 17 does that: "8" gives 8 * 17 = 136, the same
        // as "88", so about 0.53; "f" gives 255, so 1.
        out[i] = digits == 1 ? v * 17 / 255.0f : v / 255.0f;
    }
    return true;
}

// Matches the whole name, ignoring case, so "Red" is found but "red " is not. out is written only
// on a match.
bool Named(std::string_view name, engine::Color& out) {
    struct Entry {
        const char* name;
        engine::Color c;
    };
    static const Entry kNames[] = {
        {"red", {1, 0, 0}},           {"cyan", {0, 1, 1}},        {"blue", {0, 0, 1}},
        {"darkblue", {0, 0, 160 / 255.f}}, {"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f}},
        {"purple", {128 / 255.f, 0, 128 / 255.f}}, {"yellow", {1, 1, 0}}, {"lime", {0, 1, 0}},
        {"fuchsia", {1, 0, 1}},       {"magenta", {1, 0, 1}},     {"white", {1, 1, 1}},
        {"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f}}, {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f}},
        {"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f}}, {"black", {0, 0, 0}},
        {"orange", {1, 165 / 255.f, 0}}, {"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f}},
        {"maroon", {128 / 255.f, 0, 0}}, {"green", {0, 128 / 255.f, 0}}, {"olive", {128 / 255.f, 128 / 255.f, 0}},
        {"navy", {0, 0, 128 / 255.f}}, {"teal", {0, 128 / 255.f, 128 / 255.f}}, {"aqua", {0, 1, 1}},
    };
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Entry& e : kNames)
        if (lower == e.name) {
            out = e.c;
            return true;
        }
    return false;
}

}  // namespace

engine::Color UIUtils::ColorWithHtmlStr(std::string_view colorStr) {
    engine::Color c = engine::Color::Black();
    bool ok = false;
    if (!colorStr.empty() && colorStr[0] == '#') {
        std::string_view hex = colorStr.substr(1);
        // Alpha starts at 1, so the forms with 3 or 6 digits, which fill only three components,
        // come out opaque.
        float v[4] = {0, 0, 0, 1};
        switch (hex.size()) {
            case 3: ok = Hex(hex, v, 3, 1); break;
            case 4: ok = Hex(hex, v, 4, 1); break;
            case 6: ok = Hex(hex, v, 3, 2); break;
            case 8: ok = Hex(hex, v, 4, 2); break;
            default: break;
        }
        if (ok) c = {v[0], v[1], v[2], v[3]};
    } else {
        ok = Named(colorStr, c);
    }
    if (!ok) {
        engine::Log::Warning("Parse html color str : " + std::string(colorStr) + " error!");
        return engine::Color::Black();
    }
    return c;
}

// The address is taken by value so that the coroutine owns its copy; a reference could dangle once
// the caller moves on.
engine::Routine UIUtils::SetTexture(engine::Image* uiImage, std::string textureLocalUrl,
                                    std::function<void()> finCallback) {
    engine::Ref<engine::Image> image = uiImage;
    const std::string kScheme = "file:///";
    std::string url = textureLocalUrl;
    std::string path = textureLocalUrl;
    // A plain path is used for loading as it stands; the scheme is put in front only for the
    // address in the warning.
    if (auto at = url.find(kScheme); at == std::string::npos) {
        url = kScheme + url;
    } else {
        // "file:///data/x.png" names "/data/x.png".
        path = url.substr(at + kScheme.size() - 1);
        while (path.size() > 1 && path[0] == '/' && path[1] == '/') path.erase(0, 1);
    }
    // Local files are read in one go, so the load is done before the first frame wait.
    std::shared_ptr<engine::Texture> texture;
    std::string error;
    std::error_code ec;
    // The error_code overload reports a file system failure as false instead of throwing, so it
    // ends in the same warning as a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) error = "file not found";
    else if (!(texture = engine::Texture::LoadPng(path, path))) error = "not a readable PNG";
    if (!error.empty()) engine::Log::Warning("SetTexture error: " + error + " url: " + url);
    else if (engine::Image* img = image.Get()) img->sprite = engine::Sprite::FromTexture(texture);
    if (finCallback) finCallback();
    // Without a co_ keyword in the body this would be an ordinary function and would have to
    // return a Routine itself.
    co_return;
}
