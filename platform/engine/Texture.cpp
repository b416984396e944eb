/*
 * Holds RGBA pixels that come and go: a texture opened from a file starts with its size alone,
 * Decode fills it on first access, and ReleasePixels may empty it again. SetResident and
 * AdoptDecoded keep g_residentBytes in step through counted_, the share this texture last added.
 * Writing sets written_, which pins the pixels because the file can no longer give them back, and
 * raises version_ for those who hold an older copy.
 */
#include "platform/engine/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/PngFile.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
std::atomic<size_t> g_residentBytes{0};
// A header claiming more would make one allocation of gigabytes; no picture of the game comes close.
constexpr int kMaxSide = 8192;

// Rounds to the nearest step: 0.5 gives 127.5, which becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(std::string name, int width, int height) : Texture(std::move(name), width, height, {}) {
    SetResident(true);
}

Texture::Texture(std::string name, int width, int height, std::string file)
    : name_(std::move(name)),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      file_(std::move(file)),
      resident_(false),
      id_(g_nextTextureId++) {}

Texture::~Texture() { g_residentBytes -= counted_; }

// Turning it on starts from zeroed pixels, even when some were held. A 2x2 texture adds 16 bytes
// to the total and takes the same 16 off when released.
void Texture::SetResident(bool on) const {
    if (on) {
        rgba_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    } else {
        std::vector<uint8_t>().swap(rgba_);  // clear() would keep the allocation
    }
    g_residentBytes += rgba_.size();
    g_residentBytes -= counted_;
    counted_ = rgba_.size();
    resident_ = on;
}

size_t Texture::ResidentBytes() { return g_residentBytes; }

std::shared_ptr<Texture> Texture::OpenPng(const std::string& file, std::string name) {
    int width = 0, height = 0;
    std::string error;
    if (!png::ReadSize(file, width, height, error)) {
        Log::Error("Cannot read picture \"" + file + "\": " + error);
        return nullptr;
    }
    if (width > kMaxSide || height > kMaxSide) {
        Log::Error("Picture \"" + file + "\" is " + std::to_string(width) + "x" + std::to_string(height) +
                   ", larger than " + std::to_string(kMaxSide) + " a side");
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(std::move(name), width, height, file));
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file, std::string name) {
    auto tex = OpenPng(file, std::move(name));
    if (!tex) return nullptr;
    tex->Decode();
    return tex->failed_ ? nullptr : tex;
}

// Const because plain reads trigger it, hence the mutable fields. The texture counts as resident
// even after a failure, so reads do not retry; if its pixels are dropped and wanted again, failed_
// gives zeros without opening the file.
void Texture::Decode() const {
    SetResident(true);  // transparent until the file fills it
    if (failed_ || file_.empty()) return;
    std::string error;
    if (png::ReadRgba(file_, width_, height_, rgba_, error)) return;
    std::fill(rgba_.begin(), rgba_.end(), 0);  // a half-decoded picture would show garbage
    failed_ = true;
    Log::Error("Cannot decode picture \"" + file_ + "\": " + error + "; drawn transparent");
}

// The buffer must match exactly, 24 bytes for a 2x3 picture, as GetPixel indexes it by the
// texture's size. On false the caller's buffer is left as it was.
bool Texture::AdoptDecoded(std::vector<uint8_t>&& rgba) {
    if (resident_ || failed_ || file_.empty() || rgba.size() != static_cast<size_t>(width_) * height_ * 4) return false;
    rgba_ = std::move(rgba);
    g_residentBytes += rgba_.size();
    g_residentBytes -= counted_;
    counted_ = rgba_.size();
    resident_ = true;
    return true;
}

bool Texture::ReleasePixels() {
    if (!resident_ || written_ || file_.empty()) return false;
    SetResident(false);
    return true;
}

// The version rises when the reference is handed out, not when it is written through, so ask for
// it again for each round of changes.
std::vector<uint8_t>& Texture::MutableRgba() {
    if (!resident_) Decode();
    written_ = true;
    ++version_;
    return rgba_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    if (!resident_) Decode();
    // The bottom row, y = 0, is stored last: in a 10x4 texture (2, 0) starts at ((4 - 1 - 0) * 10
    // + 2) * 4 = 128.
    size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
    return {rgba_[i] / 255.0f, rgba_[i + 1] / 255.0f, rgba_[i + 2] / 255.0f, rgba_[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!resident_) Decode();
    written_ = true;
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
