/*
 * Draws DrawLists into a surface in memory and reads the result back. The constructor builds in
 * steps, surface, SDL renderer, then SdlRenderer, and stops at the first failure, after which ok()
 * is false and Draw does nothing. PixelAt and SavePng read the surface directly.
 */
#include "platform/headless/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height, SdlFonts* fonts)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    if (!fonts) {
        ownFonts_ = std::make_unique<SdlFonts>();
        fonts = ownFonts_.get();
    }
    fonts_ = fonts;
    // The size was raised to at least 1 x 1 above.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error(std::string("Cannot make an offscreen surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
        return;
    }
    draw_ = std::make_unique<SdlRenderer>(renderer_, fonts_);
}

OffscreenTarget::~OffscreenTarget() {
    // Reverse order of making: draw_ uses the SDL renderer, which in turn draws into the surface.
    draw_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Draw(const DrawList& list) {
    if (!ok()) return;
    draw_->Execute(list, width_, height_);
    // SDL may batch its commands; without the flush the surface could still lack part of the
    // frame.
    SDL_RenderFlush(renderer_);
}

Color OffscreenTarget::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // pitch is the row length in bytes and may include padding, so it cannot be replaced by width
    // * 4.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool OffscreenTarget::SavePng(const std::string& path) const {
    if (!surface_) return false;
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself; the save below then fails and logs.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("Cannot write screenshot \"" + path + "\": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
