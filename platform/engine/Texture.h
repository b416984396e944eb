#pragma once
// Pictures in memory: RGBA8 pixels that the game can read and make (jigsaw pieces
// are cut from a picture), and sprites (a rectangle of a texture, with 9-slice borders).
// Backends upload a texture once and re-upload when its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Texture {
public:
    Texture(std::string name, int width, int height);  // transparent black
    static std::shared_ptr<Texture> LoadPng(const std::string& file, std::string name);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixel (x, y), y up from the bottom row, as UI pictures are addressed.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Rows top to bottom, 4 bytes per pixel (R, G, B, A), straight alpha.
    const std::vector<uint8_t>& rgba() const { return rgba_; }
    std::vector<uint8_t>& MutableRgba() { ++version_; return rgba_; }
    uint64_t version() const { return version_; }
    uint64_t id() const { return id_; }

private:
    std::string name_;
    int width_, height_;
    std::vector<uint8_t> rgba_;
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
