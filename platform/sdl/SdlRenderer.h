#pragma once
// Executes a DrawList on an SDL_Renderer: the window's accelerated renderer or the
// software renderer of an offscreen surface, with the same results.
//
// Coordinates arrive in screen pixels with y up and leave in SDL's y-down pixels of the
// current viewport. Textures are uploaded once per (id, version) and released when the
// engine texture dies; after an upload the engine's copy of a picture read from a file is
// dropped (it decodes again if read). Label pictures are cached least-recently-used under a cap.
#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/DrawList.h"

namespace engine {

class SdlFonts;

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, SdlFonts* fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    // Halving these made bot play with drawing ~0.2 ms a frame slower (tweened sizes churn).
    static constexpr size_t kMaxScaled = 1024;
    static constexpr size_t kMaxScaledPixels = 4u << 20;
    static constexpr int kMaxScaledPerFrame = 24;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the list into the renderer's current viewport (width x height pixels), starting
    // with its clear colour. Does not present. With `only` (viewport pixels, top-left
    // origin), nothing outside that rectangle is touched: the rest keeps the last frame.
    void Execute(const DrawList& list, int width, int height, const SDL_Rect* only = nullptr);

    size_t textureCount() const { return textures_.size(); }
    size_t textCount() const { return texts_.size(); }
    size_t scaledCount() const { return scaled_.size(); }
    // Engine textures uploaded so far (a new texture or a new version of one).
    size_t uploadCount() const { return uploads_; }
    // Pixels held by uploaded textures, resampled sprites and label pictures.
    size_t texturePixels() const;
    size_t scaledPixels() const { return scaledPixels_; }
    size_t textPixels() const { return textPixels_; }
    // Label pictures rendered and sprites resampled so far (cache misses).
    size_t textsMade() const { return textsMade_; }
    size_t scaledMade() const { return scaledMade_; }
    // Label pictures kept for reuse; the oldest beyond either limit are dropped.
    void SetTextCacheLimits(size_t entries, size_t pixels);

private:
    struct Uploaded {
        std::weak_ptr<Texture> owner;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool opaque = false;  // every pixel has alpha 255: drawn without blending
        size_t pixels = 0;
    };
    // A sprite region resampled to the size it is drawn at (software renderer only):
    // blits at 1:1 are much faster than scaled ones and an area filter looks better.
    struct ScaledEntry {
        std::string key;
        std::weak_ptr<Texture> owner;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        size_t pixels = 0;
        bool opaque = false;
    };
    struct TextEntry {
        std::string key;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };

    Uploaded* TextureFor(const std::shared_ptr<Texture>& tex);
    const ScaledEntry* ScaledFor(const std::shared_ptr<Texture>& tex, SDL_Texture* uploaded, const SDL_Rect& src,
                                 int w, int h);
    void DrawSprite(const DrawCommand& cmd);
    const TextEntry* TextFor(const DrawCommand& cmd, int wrapWidth, int align);
    void SweepDeadTextures();
    void TrimTexts();
    void DrawQuad(const Vec2 corners[4], const Vec2 uv[4], SDL_Texture* tex, Color color, bool opaque = false);
    void TrimScaled();
    bool CoversEverything(const DrawList& list);
    void Copy(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst, int flipMode, Color color, bool opaque);
    void DrawText(const DrawCommand& cmd);
    void PushClip(const Rect& r);
    void PopClip();
    void ApplyClip();
    bool Touches(const DrawCommand& cmd, const SDL_Rect& r) const;

    SDL_Renderer* renderer_;
    SdlFonts* fonts_;
    int width_ = 0, height_ = 0;
    std::unordered_map<uint64_t, Uploaded> textures_;
    std::list<TextEntry> textLru_;  // most recent first
    std::unordered_map<std::string, std::list<TextEntry>::iterator> texts_;
    size_t textPixels_ = 0;
    size_t uploads_ = 0;
    size_t textsMade_ = 0;
    size_t scaledMade_ = 0;
    bool software_ = false;
    int scaledMadeThisFrame_ = 0;
    std::list<ScaledEntry> scaledLru_;  // most recent first
    std::unordered_map<std::string, std::list<ScaledEntry>::iterator> scaled_;
    size_t scaledPixels_ = 0;
    // A frame shows a few dozen labels; beyond that the cache mostly holds numbers a
    // counter has passed. 256 entries cost no measurable frame time in bot play.
    size_t maxTexts_ = 256;
    size_t maxTextPixels_ = 2u << 20;
    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
};

}  // namespace engine
