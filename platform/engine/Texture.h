#pragma once
// Pictures in memory: RGBA8 pixels that the game can read and make (jigsaw pieces
// are cut from a picture), and sprites (a rectangle of a texture, with 9-slice borders).
// Backends upload a texture once and re-upload when its version changes.
//
// A texture opened from a PNG knows its size from the file header and decodes its pixels on
// the first access to them. Once a backend has uploaded it, the CPU copy of a picture nobody
// wrote to can be dropped (ReleasePixels) and is decoded again from the file if it is read
// later; the version does not change, as the content does not. Textures made or written at
// run time always keep their pixels. Pixels are touched from the main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Texture {
public:
    Texture(std::string name, int width, int height);  // transparent black
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    // Reads the header only; null (and an error line) when the file is not a readable PNG.
    // Pixels that later fail to decode give one error line and a transparent picture.
    static std::shared_ptr<Texture> OpenPng(const std::string& file, std::string name);
    // Opens and decodes at once: null (and an error line) unless the whole file decodes.
    static std::shared_ptr<Texture> LoadPng(const std::string& file, std::string name);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixel (x, y), y up from the bottom row, as UI pictures are addressed.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Rows top to bottom, 4 bytes per pixel (R, G, B, A), straight alpha.
    const std::vector<uint8_t>& rgba() const {
        if (!resident_) Decode();
        return rgba_;
    }
    std::vector<uint8_t>& MutableRgba();
    uint64_t version() const { return version_; }
    uint64_t id() const { return id_; }

    // The PNG this texture reads its pixels from; empty for a picture made at run time.
    const std::string& file() const { return file_; }
    // Whether the pixels are in memory now (decoded, or made at run time).
    bool resident() const { return resident_; }
    // Drops the CPU copy when it can be decoded again unchanged: opened from a file and
    // never written. Returns whether the copy was dropped.
    bool ReleasePixels();
    // Takes pixels decoded elsewhere from file() (a picture warmed on another thread) when
    // the texture has none in memory yet and they have its size; false otherwise.
    bool AdoptDecoded(std::vector<uint8_t>&& rgba);
    // Bytes of pixels held by all textures alive now.
    static size_t ResidentBytes();

private:
    Texture(std::string name, int width, int height, std::string file);
    void Decode() const;
    void SetResident(bool on) const;

    std::string name_;
    int width_, height_;
    std::string file_;
    mutable std::vector<uint8_t> rgba_;
    mutable size_t counted_ = 0;  // bytes this texture adds to ResidentBytes
    mutable bool resident_ = true;
    mutable bool failed_ = false;  // the file did not decode: transparent from then on, logged once
    bool written_ = false;
    uint64_t version_ = 1;
    uint64_t id_;

};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                  // pixels inside the texture, y up
    float border[4] = {0, 0, 0, 0};  // 9-slice insets in pixels: left, bottom, right, top
    float pixelsPerUnit = 1;    // canvas units per pixel for native size
    Vec2 NativeSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> tex);
};

}  // namespace engine
