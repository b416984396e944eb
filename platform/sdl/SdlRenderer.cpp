/*
 * Draws a DrawList with SDL's 2D renderer. Execute walks the commands in order: clips go on a
 * stack, while sprites and labels become textures drawn through DrawQuad or Copy. TextureFor
 * uploads engine textures, ScaledFor keeps resampled copies for the software renderer, and TextFor
 * keeps rendered labels. Engine coordinates have y up and SDL's have y down, so the conversions
 * rely on height_, which Execute sets before drawing. Textures whose owner is gone are swept at
 * the start of Execute, and the scaled and label caches are trimmed as entries are added.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/LabelLayout.h"
#include "platform/engine/Log.h"
#include "platform/sdl/SdlFonts.h"

namespace engine {
namespace {

// Absorbs float rounding in corners and uvs, so that an upright quad still counts as upright.
constexpr float kEps = 1e-3f;

// Clamps before scaling, as a value above 1 would wrap round in a byte; 0.5 becomes 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
bool Near(float a, float b) { return std::fabs(a - b) < kEps; }

// Corners bottom-left, top-left, top-right, bottom-right of an unrotated, unmirrored rectangle.
bool AxisAligned(const Vec2 c[4]) {
    // The last two tests turn away mirrored and empty quads, whose width or height would come out
    // negative or zero in SnapToPixels.
    return Near(c[0].x, c[1].x) && Near(c[2].x, c[3].x) && Near(c[1].y, c[2].y) && Near(c[0].y, c[3].y) &&
           c[3].x > c[0].x && c[1].y > c[0].y;
}
bool UvAxisAligned(const Vec2 uv[4]) {
    // No test of direction here: reversed uvs are allowed and become flips in SourceRect.
    return Near(uv[0].x, uv[1].x) && Near(uv[2].x, uv[3].x) && Near(uv[1].y, uv[2].y) && Near(uv[0].y, uv[3].y);
}

// Edges snapped to whole pixels, each edge on its own: neighbouring quads (9-slice parts,
// board cells) then share their edge exactly, with no seam or overlap.
SDL_Rect SnapToPixels(const Vec2 c[4], int height) {
    // Cells from 10.4 to 20.6 and from 20.6 to 30.8 become 10..21 and 21..31. Rounding position
    // and width apart would make the first 10 wide and leave a gap at pixel 20.
    int x0 = static_cast<int>(std::lround(c[0].x)), x1 = static_cast<int>(std::lround(c[3].x));
    int y0 = static_cast<int>(std::lround(height - c[1].y)), y1 = static_cast<int>(std::lround(height - c[0].y));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The texel rectangle (top-down) of axis-aligned uvs, and the flips they ask for.
SDL_Rect SourceRect(const Vec2 uv[4], int tw, int th, int& flipMode) {
    // v runs up while texel rows run down: v from 0.75 to 1 on a texture 64 high gives rows 0 to
    // 16. As in SnapToPixels, each edge is rounded on its own and the size is the difference.
    float u0 = uv[0].x, u1 = uv[2].x, v0 = uv[0].y, v1 = uv[2].y;
    SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * tw)),
                 static_cast<int>(std::lround((1 - std::max(v0, v1)) * th)), 0, 0};
    src.w = static_cast<int>(std::lround(std::max(u0, u1) * tw)) - src.x;
    src.h = static_cast<int>(std::lround((1 - std::min(v0, v1)) * th)) - src.y;
    flipMode = (u1 < u0 ? SDL_FLIP_HORIZONTAL : 0) | (v1 < v0 ? SDL_FLIP_VERTICAL : 0);
    return src;
}

// Per destination texel, the source texels it is made of and their weights: an area
// average when shrinking, linear interpolation when growing.
struct Tap {
    // Counted from the start of the region being resampled, not of the whole texture.
    int index;
    float weight;
};
std::vector<std::vector<Tap>> Taps(int src, int dst) {
    std::vector<std::vector<Tap>> taps(dst);
    // Source texels per destination texel; 1 or more means shrinking or keeping the size.
    float k = static_cast<float>(src) / dst;
    for (int i = 0; i < dst; ++i) {
        if (k >= 1) {
            // Shrinking 3 texels to 2 gives k = 1.5: the first result covers 0 to 1.5 and takes
            // texel 0 at 0.667 and texel 1 at 0.333. Dividing by k makes the weights add up to 1.
            float a0 = i * k, a1 = a0 + k;
            // The test against src keeps a rounded-up a1 from reaching past the last texel.
            for (int j = static_cast<int>(a0); j < src && j < a1; ++j)
                taps[i].push_back({j, (std::min<float>(j + 1, a1) - std::max<float>(j, a0)) / k});
        } else {
            // Lines up texel centres. Growing 2 to 4, the second result has c = 0.25 and mixes
            // 0.75 of texel 0 with 0.25 of texel 1. The first has c = -0.25, and clamping sends
            // both its taps to texel 0, so the edge keeps its own colour.
            float c = (i + 0.5f) * k - 0.5f;
            int j = static_cast<int>(std::floor(c));
            float f = c - j;
            taps[i].push_back({std::clamp(j, 0, src - 1), 1 - f});
            taps[i].push_back({std::clamp(j + 1, 0, src - 1), f});
        }
    }
    return taps;
}

// Resamples a region of ARGB8888 pixels (`pitch` bytes a row) to another size, in
// premultiplied alpha so transparent texels do not darken the edges. Returns ARGB8888 pixels.
std::vector<uint32_t> Resample(const void* pixels, int pitch, int sx, int sy, int sw, int sh, int dw, int dh) {
    const uint8_t* px = static_cast<const uint8_t*>(pixels);
    const size_t stride = static_cast<size_t>(pitch);
    // Column and row weights are independent, so two one-dimensional passes give the same average
    // as one pass over whole blocks, with far fewer reads.
    auto tx = Taps(sw, dw), ty = Taps(sh, dh);
    // Horizontal pass: sh rows of dw premultiplied RGBA values.
    std::vector<float> rows(static_cast<size_t>(dw) * sh * 4, 0.0f);
    for (int y = 0; y < sh; ++y) {
        // The step between rows is in bytes and may be more than sw * 4, so it is added before the
        // cast to 32-bit pixels.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(px + static_cast<size_t>(sy + y) * stride) + sx;
        float* out = &rows[static_cast<size_t>(y) * dw * 4];
        for (int x = 0; x < dw; ++x)
            for (const Tap& tap : tx[x]) {
                uint32_t p = row[tap.index];
                // Alpha stays on its 0..255 scale and the colours are weighted by it, which the
                // division further down takes out again. Opaque red and a transparent texel at
                // half each give al = 127.5 and red 255 * 127.5, hence full red at alpha 128 and
                // no dark fringe.
                float al = static_cast<float>(p >> 24) * tap.weight;
                out[x * 4 + 0] += static_cast<float>((p >> 16) & 0xFF) * al;
                out[x * 4 + 1] += static_cast<float>((p >> 8) & 0xFF) * al;
                out[x * 4 + 2] += static_cast<float>(p & 0xFF) * al;
                out[x * 4 + 3] += al;
            }
    }
    std::vector<uint32_t> result(static_cast<size_t>(dw) * dh);
    std::vector<float> acc(static_cast<size_t>(dw) * 4);
    for (int y = 0; y < dh; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (const Tap& tap : ty[y]) {
            // The index picks one of the sh rows made by the horizontal pass.
            const float* in = &rows[static_cast<size_t>(tap.index) * dw * 4];
            for (int k = 0; k < dw * 4; ++k) acc[k] += in[k] * tap.weight;
        }
        for (int x = 0; x < dw; ++x) {
            float al = acc[x * 4 + 3];
            uint32_t a = static_cast<uint32_t>(std::lround(std::clamp(al, 0.0f, 255.0f)));
            uint32_t r = 0, g = 0, b = 0;
            // A fully transparent result stays 0 in all channels, which also avoids dividing by
            // zero.
            if (al > 0) {
                r = static_cast<uint32_t>(std::lround(std::clamp(acc[x * 4 + 0] / al, 0.0f, 255.0f)));
                g = static_cast<uint32_t>(std::lround(std::clamp(acc[x * 4 + 1] / al, 0.0f, 255.0f)));
                b = static_cast<uint32_t>(std::lround(std::clamp(acc[x * 4 + 2] / al, 0.0f, 255.0f)));
            }
            result[static_cast<size_t>(y) * dw + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return result;
}

}  // namespace

// Both pointers are borrowed: the destructor frees neither. software_ decides whether TextureFor
// makes streaming textures and whether DrawSprite resamples.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts* fonts) : renderer_(renderer), fonts_(fonts) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Must run while the SDL renderer still exists, since destroying a renderer takes its textures
// with it.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, u] : textures_) SDL_DestroyTexture(u.texture);
    for (auto& t : textLru_) SDL_DestroyTexture(t.texture);
    for (auto& t : scaledLru_) SDL_DestroyTexture(t.texture);
}

void SdlRenderer::SetTextCacheLimits(size_t entries, size_t pixels) {
    // With a limit of zero entries, TextFor would trim each label before it could be drawn.
    maxTexts_ = std::max<size_t>(1, entries);
    maxTextPixels_ = pixels;
    TrimTexts();
}

// The caches hold engine textures weakly and so do not keep them alive; this is where SDL textures
// are released once their owner has gone.
void SdlRenderer::SweepDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A changed version is no reason to drop an upload, because TextureFor refreshes it in
        // place.
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = scaledLru_.begin(); it != scaledLru_.end();) {
        auto owner = it->owner.lock();
        // The version is part of a scaled copy's key, so a copy of an older version would not be
        // found again.
        if (!owner || owner->version() != it->version) {
            scaledPixels_ -= it->pixels;
            SDL_DestroyTexture(it->texture);
            // The key lives in the list node, so the map entry has to go first.
            scaled_.erase(it->key);
            it = scaledLru_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t SdlRenderer::texturePixels() const {
    size_t n = 0;
    for (const auto& [id, u] : textures_) n += u.pixels;
    return n;
}

void SdlRenderer::TrimScaled() {
    // Drops the least recently used copies until both the count and the pixel total are within
    // their limits.
    while (!scaledLru_.empty() && (scaledLru_.size() > kMaxScaled || scaledPixels_ > kMaxScaledPixels)) {
        ScaledEntry& e = scaledLru_.back();
        scaledPixels_ -= e.pixels;
        SDL_DestroyTexture(e.texture);
        scaled_.erase(e.key);
        scaledLru_.pop_back();
    }
}

// An upload of the current version is returned as it is, a texture not seen before gets an SDL
// texture, and a changed version has its pixels sent again into the existing one. Null means an
// empty texture or one SDL could not create.
SdlRenderer::Uploaded* SdlRenderer::TextureFor(const std::shared_ptr<Texture>& tex) {
    if (tex->width() <= 0 || tex->height() <= 0) return nullptr;
    // This adds an entry for a new id, which is why a failed creation erases it again.
    Uploaded& u = textures_[tex->id()];
    if (u.texture && u.version == tex->version()) return &u;
    if (!u.texture) {
        u.owner = tex;
        // The software renderer keeps texture pixels in memory anyway: a streaming texture
        // lets the resampler read them there instead of from a second copy in the engine.
        // (The GL renderer would keep a shadow copy of a streaming texture, so not there.)
        u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                      tex->width(), tex->height());
        if (!u.texture) {
            Log::Error("Cannot upload texture \"" + tex->name() + "\": " + SDL_GetError());
            textures_.erase(tex->id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    }
    // Engine pixels are R,G,B,A bytes; ARGB8888 is the native format of both renderers,
    // which keeps the software blitters on their fast paths.
    std::vector<uint32_t> argb(static_cast<size_t>(tex->width()) * tex->height());
    // RGBA32 names the order of bytes in memory on any machine, while ARGB8888 is a packed 32-bit
    // value; that is why alpha can be read below as p >> 24.
    SDL_ConvertPixels(tex->width(), tex->height(), SDL_PIXELFORMAT_RGBA32, tex->rgba().data(), tex->width() * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), tex->width() * 4);
    SDL_UpdateTexture(u.texture, nullptr, argb.data(), tex->width() * 4);
    ++uploads_;
    // Worked out once per upload. It lets Copy switch blending off and CoversEverything skip the
    // clear.
    u.opaque = std::all_of(argb.begin(), argb.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
    u.version = tex->version();
    u.pixels = argb.size();
    // The renderer has its own copy now; a picture straight from its file decodes again
    // if the game reads it later.
    tex->ReleasePixels();
    return &u;
}

// Null tells the caller to draw the upload scaled instead. The result points into the cache and
// holds until the entry is trimmed or swept.
const SdlRenderer::ScaledEntry* SdlRenderer::ScaledFor(const std::shared_ptr<Texture>& tex, SDL_Texture* uploaded,
                                                       const SDL_Rect& src, int w, int h) {
    // One texture can be cut into many source rectangles and drawn at many sizes, so all of that
    // is in the key: "7:2:0,0,64,64:32x32" is texture 7 at version 2, its 64 by 64 corner drawn at
    // half size.
    std::string key = std::to_string(tex->id()) + ":" + std::to_string(tex->version()) + ":" + std::to_string(src.x) +
                      "," + std::to_string(src.y) + "," + std::to_string(src.w) + "," + std::to_string(src.h) + ":" +
                      std::to_string(w) + "x" + std::to_string(h);
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        scaledLru_.splice(scaledLru_.begin(), scaledLru_, it->second);
        return &*it->second;
    }
    // A size that changes every frame (a tween) would only churn the cache: a few new
    // sizes per frame, the rest drawn scaled directly.
    if (scaledMadeThisFrame_ >= kMaxScaledPerFrame) return nullptr;
    void* texels = nullptr;
    int pitch = 0;
    // A lock works only on a streaming texture, which TextureFor makes for the software renderer;
    // DrawSprite comes here in that case alone.
    if (SDL_LockTexture(uploaded, nullptr, &texels, &pitch) != 0) return nullptr;
    ++scaledMadeThisFrame_;
    ++scaledMade_;
    std::vector<uint32_t> pixels = Resample(texels, pitch, src.x, src.y, src.w, src.h, w, h);
    SDL_UnlockTexture(uploaded);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ScaledEntry e{key, tex, tex->version(), t, pixels.size(),
                  std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFF; })};
    scaledLru_.push_front(std::move(e));
    scaled_[key] = scaledLru_.begin();
    scaledPixels_ += scaledLru_.front().pixels;
    // List nodes do not move, so the pointer stays good unless the trim below removes this very
    // entry, which the last line checks.
    const ScaledEntry* made = &scaledLru_.front();
    TrimScaled();
    return scaled_.count(key) ? made : nullptr;
}

void SdlRenderer::TrimTexts() {
    while (!textLru_.empty() && (textLru_.size() > maxTexts_ || textPixels_ > maxTextPixels_)) {
        TextEntry& e = textLru_.back();
        // The same figure TextFor added, or the running total would drift.
        textPixels_ -= static_cast<size_t>(e.w) * e.h;
        SDL_DestroyTexture(e.texture);
        texts_.erase(e.key);
        textLru_.pop_back();
    }
}

// Looks the label up by its key, or renders it and puts it at the front. A negative wrapWidth
// renders a single line, 0 breaks only at line breaks, and a positive one wraps at that many
// pixels.
const SdlRenderer::TextEntry* SdlRenderer::TextFor(const DrawCommand& cmd, int wrapWidth, int align) {
    const std::string key = LabelKey(cmd, wrapWidth, align);
    if (auto it = texts_.find(key); it != texts_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        return &*it->second;
    }
    TTF_Font* font = fonts_ ? fonts_->Get(cmd.fontSize, cmd.bold) : nullptr;
    if (!font) return nullptr;
    // Rendered in white because the label's colour is applied later as a tint, and white times a
    // tint is the tint itself.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surf = nullptr;
    if (wrapWidth >= 0) {
        // The font is shared between labels and keeps its last alignment, so it is set before each
        // wrapped render.
        TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                                 : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
        surf = TTF_RenderUTF8_Blended_Wrapped(font, cmd.text.c_str(), white, static_cast<Uint32>(wrapWidth));
    } else {
        surf = TTF_RenderUTF8_Blended(font, cmd.text.c_str(), white);
    }
    if (!surf) {
        Log::Error("Cannot render text \"" + cmd.text + "\": " + TTF_GetError());
        return nullptr;
    }
    ++textsMade_;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    // The size must be read before the surface is freed, and the surface is freed before the null
    // test so that a failed texture does not leak it.
    TextEntry e{key, tex, surf->w, surf->h};
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    textLru_.push_front(std::move(e));
    texts_[key] = textLru_.begin();
    textPixels_ += static_cast<size_t>(textLru_.front().w) * textLru_.front().h;
    TrimTexts();
    // Trimming may remove even the new entry when it alone exceeds the pixel limit, so it is
    // looked up again.
    auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &*it->second;
}

// Upright quads become rectangles on whole pixels, filled or copied. Rotated or mirrored ones, and
// those with slanted uvs, go to SDL as two triangles at their exact positions.
void SdlRenderer::DrawQuad(const Vec2 c[4], const Vec2 uv[4], SDL_Texture* tex, Color color, bool opaque) {
    if (color.a <= 0) return;
    Uint8 r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);

    if (AxisAligned(c) && (!tex || UvAxisAligned(uv))) {
        SDL_Rect dst = SnapToPixels(c, height_);
        // A quad thinner than a pixel can vanish in rounding: edges at 10.1 and 10.4 both snap to
        // 10.
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!tex) {
            // At full alpha blending would give the same pixels, only with more work.
            SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, r, g, b, a);
            SDL_RenderFillRect(renderer_, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        int flipMode = 0;
        SDL_Rect src = SourceRect(uv, tw, th, flipMode);
        if (src.w <= 0 || src.h <= 0) return;
        Copy(tex, &src, dst, flipMode, color, opaque);
        return;
    }

    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = SDL_FPoint{c[i].x, static_cast<float>(height_) - c[i].y};
        v[i].color = SDL_Color{r, g, b, a};
        // SDL's texture coordinates run down from the top, hence 1 - v.
        v[i].tex_coord = SDL_FPoint{uv[i].x, 1 - uv[i].y};
    }
    // The corners go round the quad, so triangles 0-1-2 and 0-2-3 share the diagonal from 0 to 2
    // and cover it once.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (tex) {
        // Copy leaves its tint and blend mode on the texture. They are reset here because the
        // vertices already carry the colour.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

void SdlRenderer::Copy(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& dst, int flipMode, Color color,
                       bool opaque) {
    Uint8 a = ToByte(color.a);
    // Tint, alpha and blend mode belong to the texture, which other draws share, so they are set
    // before each copy.
    SDL_SetTextureColorMod(tex, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(tex, a);
    // An opaque texture still needs blending when the tint is translucent.
    SDL_SetTextureBlendMode(tex, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (flipMode)
        SDL_RenderCopyEx(renderer_, tex, src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flipMode));
    else
        SDL_RenderCopy(renderer_, tex, src, &dst);
}

// On the software renderer a resized upright sprite is drawn from a copy already at its size in
// pixels, so SDL has nothing to scale. Other sprites, and those ScaledFor declines, go to DrawQuad
// and are scaled while drawing.
void SdlRenderer::DrawSprite(const DrawCommand& cmd) {
    Uploaded* u = TextureFor(cmd.texture);
    if (!u || cmd.color.a <= 0) return;
    if (software_ && AxisAligned(cmd.corners) && UvAxisAligned(cmd.uv)) {
        SDL_Rect dst = SnapToPixels(cmd.corners, height_);
        int flipMode = 0;
        SDL_Rect src = SourceRect(cmd.uv, cmd.texture->width(), cmd.texture->height(), flipMode);
        if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
        bool resized = dst.w != src.w || dst.h != src.h;
        // One copy may take at most a quarter of the pixel limit, which keeps a single large
        // picture from emptying the cache.
        if (resized && static_cast<size_t>(dst.w) * dst.h <= kMaxScaledPixels / 4)
            if (const ScaledEntry* e = ScaledFor(cmd.texture, u->texture, src, dst.w, dst.h)) {
                // A null source means the whole copy. The flip is applied here and is not part of
                // the cache key, so mirrored and plain sprites share one copy.
                Copy(e->texture, nullptr, dst, flipMode, cmd.color, e->opaque);
                return;
            }
    }
    DrawQuad(cmd.corners, cmd.uv, u->texture, cmd.color, u->opaque);
}

void SdlRenderer::DrawText(const DrawCommand& cmd) {
    if (cmd.text.empty() || cmd.fontSize <= 0 || cmd.color.a <= 0) return;
    LabelFrame frame;
    if (!LabelFrameOf(cmd, frame)) return;
    const int align = HorizontalAlign(cmd.alignment);
    bool multiline = cmd.text.find('\n') != std::string::npos;
    int wrapWidth = -1;
    if (multiline) wrapWidth = 0;  // wrap at line breaks only
    // The half pixel of slack keeps text 100 wide on one line in a frame of 99.6. The wrap width
    // is at least 1, since 0 would mean breaking at line breaks only.
    if (cmd.wrap && fonts_ && fonts_->Measure(cmd.text, cmd.fontSize, cmd.bold).x > frame.width + 0.5f)
        wrapWidth = std::max(1, static_cast<int>(frame.width));
    const TextEntry* t = TextFor(cmd, wrapWidth, align);
    if (!t) return;
    Vec2 quad[4];
    PlaceLabel(frame, cmd.alignment, static_cast<float>(t->w), static_cast<float>(t->h), quad);
    // In the order of the quad's corners: bottom-left, top-left, top-right, bottom-right.
    static const Vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    DrawQuad(quad, kUv, t->texture, cmd.color);
}

// Compares bounding boxes, and touching edges count. A rotated quad may pass without really
// overlapping; that costs a draw but no stray pixels, because the clip cuts it off.
bool SdlRenderer::Touches(const DrawCommand& cmd, const SDL_Rect& r) const {
    float x0 = cmd.corners[0].x, x1 = x0, y0 = cmd.corners[0].y, y1 = y0;
    for (const Vec2& p : cmd.corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Screen y is up; the rectangle's is down.
    const float top = static_cast<float>(height_) - y1, bottom = static_cast<float>(height_) - y0;
    return x1 >= r.x && x0 <= r.x + r.w && bottom >= r.y && top <= r.y + r.h;
}

void SdlRenderer::ApplyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect& r = clips_.back();
    // An empty clip is not passed to SDL, which keeps its previous rectangle; the flag makes
    // Execute skip the drawing instead.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::PushClip(const Rect& rect) {
    // Edges are rounded as in SnapToPixels, so a clip and a quad with the same edge end on the
    // same pixel.
    int x0 = static_cast<int>(std::lround(rect.x));
    int x1 = static_cast<int>(std::lround(rect.x + rect.width));
    int y0 = static_cast<int>(std::lround(height_ - (rect.y + rect.height)));
    int y1 = static_cast<int>(std::lround(height_ - rect.y));
    if (!clips_.empty()) {
        const SDL_Rect& p = clips_.back();
        // A child clip is cut to its parent: 80..150 inside 0..100 leaves 80..100, while 120..150
        // leaves x1 below x0, which becomes width 0 below.
        x0 = std::max(x0, p.x);
        y0 = std::max(y0, p.y);
        x1 = std::min(x1, p.x + p.w);
        y1 = std::min(y1, p.y + p.h);
    }
    // Stored already cut to its parent, so the top of the stack is the whole effective clip and a
    // pop needs no recalculation.
    clips_.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

// Whether the first command paints every pixel opaquely (a full-screen background), which
// makes clearing first wasted work.
bool SdlRenderer::CoversEverything(const DrawList& list) {
    if (list.commands.empty()) return false;
    const DrawCommand& c = list.commands.front();
    // These cheap tests come first, so that an unsuitable first command does not cause an upload
    // here.
    if (c.kind != DrawCommand::Quad || c.color.a < 1 || !AxisAligned(c.corners)) return false;
    SDL_Rect r = SnapToPixels(c.corners, height_);
    // Reaching past the screen is fine; falling short by one pixel on any side is not.
    if (r.x > 0 || r.y > 0 || r.x + r.w < width_ || r.y + r.h < height_) return false;
    if (!c.texture) return true;
    // Whether a texture is opaque is known only after its upload. DrawSprite then finds the same
    // upload ready.
    Uploaded* u = TextureFor(c.texture);
    return u && u->opaque && UvAxisAligned(c.uv);
}

void SdlRenderer::Execute(const DrawList& list, int width, int height, const SDL_Rect* only) {
    // Set first, because the coverage test and the clip conversions below depend on them.
    width_ = width;
    height_ = height;
    SweepDeadTextures();
    scaledMadeThisFrame_ = 0;
    clips_.clear();
    if (only) clips_.push_back(*only);  // the outermost clip: every clip of the list nests in it
    ApplyClip();
    // The clip is already in force, so with `only` given the clear stays inside that rectangle.
    if (!CoversEverything(list)) {
        // Without blending the clear colour replaces what was there, even when its alpha is below
        // 1.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const Color& cc = list.clearColor;
        SDL_SetRenderDrawColor(renderer_, ToByte(cc.r), ToByte(cc.g), ToByte(cc.b), ToByte(cc.a));
        SDL_RenderFillRect(renderer_, nullptr);  // the viewport only, unlike SDL_RenderClear
    }

    for (const DrawCommand& cmd : list.commands) {
        switch (cmd.kind) {
            case DrawCommand::PushClip: PushClip(cmd.clip); break;
            case DrawCommand::PopClip: PopClip(); break;
            case DrawCommand::Quad:
                // Only drawing is skipped. Clip commands are still followed, or pushes and pops
                // would no longer match.
                if (clipEmpty_ || (only && !Touches(cmd, *only))) break;
                if (cmd.texture) {
                    DrawSprite(cmd);
                } else {
                    DrawQuad(cmd.corners, cmd.uv, nullptr, cmd.color);
                }
                break;
            case DrawCommand::Text:
                if (!clipEmpty_) DrawText(cmd);  // a label may spill out of its rectangle
                break;
        }
    }
    // The clip is state of the SDL renderer, so it is lifted here and does not carry over to later
    // drawing, even if the list left a clip pushed.
    clips_.clear();
    ApplyClip();
}

}  // namespace engine
