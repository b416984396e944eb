#include "platform/engine/Texture.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      rgba_(static_cast<size_t>(width_) * height_ * 4, 0),
      id_(g_nextTextureId++) {}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file, std::string name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        Log::Error("Cannot read picture \"" + file + "\": " + image.message);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    auto tex = std::make_shared<Texture>(std::move(name), static_cast<int>(image.width),
                                         static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, tex->rgba_.data(), 0, nullptr)) {
        Log::Error("Cannot decode picture \"" + file + "\": " + image.message);
        png_image_free(&image);
        return nullptr;
    }
    return tex;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
    return {rgba_[i] / 255.0f, rgba_[i + 1] / 255.0f, rgba_[i + 2] / 255.0f, rgba_[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
    rgba_[i] = ToByte(c.r);
    rgba_[i + 1] = ToByte(c.g);
    rgba_[i + 2] = ToByte(c.b);
    rgba_[i + 3] = ToByte(c.a);
    ++version_;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex) {
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = tex->name();
    s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    s->texture = std::move(tex);
    return s;
}

}  // namespace engine
