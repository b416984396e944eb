#pragma once
// Executes a DrawList with WebGL (GLES2-level shaders), as SdlRenderer does on the desktop:
// quads batched by texture, labels rendered once by WebFonts and cached, clips as scissor
// rectangles. Screen pixels arrive with y up, which is also GL's framebuffer orientation.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/DrawList.h"

namespace engine {

class WebFonts;

class WebRenderer {
public:
    explicit WebRenderer(WebFonts* fonts);
    ~WebRenderer();
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    bool ok() const { return program_ != 0; }
    // Draws the list into the current framebuffer (width x height pixels) from its clear colour.
    void Execute(const DrawList& list, int width, int height);

    size_t textureCount() const { return textures_.size(); }
    size_t textCount() const { return texts_.size(); }

private:
    struct Uploaded {
        std::weak_ptr<Texture> owner;
        unsigned texture = 0;
        uint64_t version = 0;
    };
    struct TextEntry {
        std::string key;
        unsigned texture = 0;
        int w = 0, h = 0;
    };

    unsigned TextureFor(const std::shared_ptr<Texture>& tex);
    const TextEntry* TextFor(const DrawCommand& cmd, int wrapWidth, int align);
    void Quad(const Vec2 corners[4], const Vec2 uv[4], unsigned texture, Color color);
    void Text(const DrawCommand& cmd);
    void Flush();
    void PushClip(const Rect& r);
    void PopClip();
    void ApplyClip();
    void SweepDeadTextures();
    void TrimTexts();

    WebFonts* fonts_;
    unsigned program_ = 0, buffer_ = 0, white_ = 0;
    int uScreen_ = -1, uTex_ = -1;
    int width_ = 0, height_ = 0;
    unsigned batchTexture_ = 0;
    std::vector<float> vertices_;
    struct Clip {
        int x0, y0, x1, y1;
    };
    std::vector<Clip> clips_;
    bool clipEmpty_ = false;
    std::unordered_map<uint64_t, Uploaded> textures_;
    std::list<TextEntry> textLru_;  // most recent first
    std::unordered_map<std::string, std::list<TextEntry>::iterator> texts_;
    static constexpr size_t kMaxTexts = 256;
};

}  // namespace engine
