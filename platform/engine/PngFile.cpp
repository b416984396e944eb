/*
 * Reads a PNG's dimensions and decodes its pixels to RGBA, with one pair of functions for
 * Emscripten and another for other platforms. Callers use ReadSize first, size the buffer from it,
 * then call ReadRgba with the same dimensions. ReadRgba compares them with the file again, since
 * it may have changed in between.
 */
#include "platform/engine/PngFile.h"

#include <cstring>

#ifdef __EMSCRIPTEN__
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb/stb_image.h>
#else
#include <png.h>
#endif

namespace engine::png {

namespace {
std::string SizeChanged(int w, int h, int nw, int nh) {
    return "size changed from " + std::to_string(w) + "x" + std::to_string(h) + " to " + std::to_string(nw) +
           "x" + std::to_string(nh);
}
}  // namespace

#ifdef __EMSCRIPTEN__

bool ReadSize(const std::string& file, int& width, int& height, std::string& error) {
    int channels = 0;
    if (!stbi_info(file.c_str(), &width, &height, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG";
        return false;
    }
    return true;
}

bool ReadRgba(const std::string& file, int width, int height, std::vector<uint8_t>& rgba, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    // The buffer length is checked as well, because the copy below writes that many bytes. The
    // cast makes the product use size_t rather than int.
    bool ok = w == width && h == height && rgba.size() == static_cast<size_t>(w) * h * 4;
    if (ok) std::memcpy(rgba.data(), pixels, rgba.size());
    else error = SizeChanged(width, height, w, h);
    // Reached on success and on mismatch alike, so the decoded pixels are released either way.
    stbi_image_free(pixels);
    return ok;
}

#else

bool ReadSize(const std::string& file, int& width, int& height, std::string& error) {
    png_image image{};
    // libpng's simplified API requires the version to be set, and the rest zeroed, before reading
    // begins.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = image.message;
        return false;
    }
    // Only the header was needed; this releases the read state, while width and height stay in the
    // struct.
    png_image_free(&image);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    if (width < 0 || height < 0) {  // beyond int: refused like any oversized picture
        width = height = 1 << 30;
    }
    return true;
}

bool ReadRgba(const std::string& file, int width, int height, std::vector<uint8_t>& rgba, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = image.message;
        return false;
    }
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
        error = SizeChanged(width, height, static_cast<int>(image.width), static_cast<int>(image.height));
        png_image_free(&image);
        return false;
    }
    // Set after the header is read and before decoding, so libpng converts whatever the file holds
    // to four 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, here width * 4 bytes each.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

#endif

}  // namespace engine::png
