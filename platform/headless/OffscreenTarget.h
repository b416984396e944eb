#pragma once
// An RGBA surface with SDL's software renderer on it: the headless run draws the same
// DrawList as the window, reads pixels back and writes PNG screenshots. Needs no display.
#include <memory>
#include <string>

#include "platform/engine/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SdlFonts;
class SdlRenderer;

class OffscreenTarget {
public:
    // `fonts` may be shared with other targets; null makes the target open its own.
    OffscreenTarget(int width, int height, SdlFonts* fonts = nullptr);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    void Draw(const DrawList& list);
    // Pixel at column x, row y counted from the top (as in the PNG).
    Color PixelAt(int x, int y) const;
    // Writes the last drawn frame; false (and an error line) on failure.
    bool SavePng(const std::string& path) const;

    SdlRenderer& renderer() { return *draw_; }
    SdlFonts& fonts() { return *fonts_; }

private:
    int width_, height_;
    std::unique_ptr<SdlFonts> ownFonts_;
    SdlFonts* fonts_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> draw_;
};

}  // namespace engine
