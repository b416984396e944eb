/*
 * Draws a DrawList with one shader program, gathering consecutive quads that share a texture into
 * batches. Execute sets up the frame and walks the commands; pictures, text and plain rectangles
 * end as quads in vertices_, which Flush sends to the GPU before the texture or the clip changes.
 * Pictures are cached by id and version, rendered labels in a least-recently-used list. The GL
 * context the renderer was made with must be current during its calls, destruction included.
 */
#include "platform/web/WebRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/LabelLayout.h"
#include "platform/engine/Log.h"
#include "platform/web/WebFonts.h"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = 8;  // x y u v r g b a

// Positions are pixels with y up from the lower left: in a window 800 wide, x = 400 becomes 400 /
// 800 * 2 - 1 = 0, the middle.
const char* kVertex = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScreen;
varying vec2 vUv;
varying vec4 vColor;
void main() {
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
})";

const char* kFragment = R"(
precision mediump float;
uniform sampler2D uTex;
varying vec2 vUv;
varying vec4 vColor;
void main() { gl_FragColor = texture2D(uTex, vUv) * vColor; })";

GLuint Compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("WebGL shader: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Leaves the new texture bound; Flush binds its own before drawing. In OpenGL ES 2, sizes that are
// not powers of two need clamped edges and filtering without mipmaps, as set here.
GLuint MakeTexture(int w, int h, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return t;
}

}  // namespace

WebRenderer::WebRenderer(WebFonts* fonts) : fonts_(fonts) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // The locations must be bound before linking to take effect; Execute sets up its vertex layout
    // by these numbers.
    glBindAttribLocation(p, 0, "aPos");
    glBindAttribLocation(p, 1, "aUv");
    glBindAttribLocation(p, 2, "aColor");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    if (!linked) {
        Log::Error("WebGL: the drawing program does not link");
        glDeleteProgram(p);
        return;
    }
    program_ = p;
    uScreen_ = glGetUniformLocation(p, "uScreen");
    uTex_ = glGetUniformLocation(p, "uTex");
    glGenBuffers(1, &buffer_);
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white);
}

WebRenderer::~WebRenderer() {
    for (auto& [id, u] : textures_) glDeleteTextures(1, &u.texture);
    for (auto& t : textLru_) glDeleteTextures(1, &t.texture);
    if (white_) glDeleteTextures(1, &white_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
}

void WebRenderer::SweepDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The cache does not keep pictures alive: once the last owner lets go of one, its GPU copy
        // is deleted at the start of the next frame.
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned WebRenderer::TextureFor(const std::shared_ptr<Texture>& tex) {
    auto& u = textures_[tex->id()];
    if (u.texture && u.version == tex->version()) return u.texture;
    const auto& rgba = tex->rgba();
    // With too few pixels, such as under 8192 bytes for 64 x 32, the upload would read past the
    // buffer, so the white texture stands in.
    if (rgba.size() < static_cast<size_t>(tex->width()) * tex->height() * 4 || tex->width() <= 0) return white_;
    if (u.texture) glDeleteTextures(1, &u.texture);
    u.texture = MakeTexture(tex->width(), tex->height(), rgba.data());
    u.version = tex->version();
    u.owner = tex;
    tex->ReleasePixels();  // the GPU has it now; a picture from a file decodes again if read
    return u.texture;
}

void WebRenderer::TrimTexts() {
    while (textLru_.size() > kMaxTexts) {
        TextEntry& e = textLru_.back();
        glDeleteTextures(1, &e.texture);
        // The key lives in the list node, so the map entry must go before pop_back.
        texts_.erase(e.key);
        textLru_.pop_back();
    }
}

const WebRenderer::TextEntry* WebRenderer::TextFor(const DrawCommand& cmd, int wrapWidth, int align) {
    const std::string key = LabelKey(cmd, wrapWidth, align);
    if (auto it = texts_.find(key); it != texts_.end()) {
        // splice moves the node to the front without invalidating the iterators kept in texts_.
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        return &*it->second;
    }
    WebFonts::Label label;
    if (!fonts_ || !fonts_->Render(cmd.text, cmd.fontSize, cmd.bold, wrapWidth, align, label)) return nullptr;
    textLru_.push_front({key, MakeTexture(label.width, label.height, label.rgba.data()), label.width, label.height});
    texts_[key] = textLru_.begin();
    TrimTexts();
    return &textLru_.front();
}

void WebRenderer::Flush() {
    if (vertices_.empty()) return;
    if (!clipEmpty_) {
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    }
    vertices_.clear();
}

void WebRenderer::Quad(const Vec2 c[4], const Vec2 uv[4], unsigned texture, Color color) {
    if (color.a <= 0) return;
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    // Texture rows are stored top first, so GL's t runs opposite to the list's y-up v.
    auto put = [&](int i) {
        vertices_.insert(vertices_.end(),
                         {c[i].x, c[i].y, uv[i].x, 1.0f - uv[i].y, color.r, color.g, color.b, color.a});
    };
    for (int i : {0, 1, 2, 0, 2, 3}) put(i);
}

void WebRenderer::Text(const DrawCommand& cmd) {
    if (cmd.text.empty() || cmd.fontSize <= 0 || cmd.color.a <= 0) return;
    LabelFrame frame;
    if (!LabelFrameOf(cmd, frame)) return;
    int wrapWidth = -1;
    // Wrapping is used only when the text does not fit. Measure rounds up, hence the half-pixel
    // margin: text measured as 101 stays unbroken in a frame of 100.6 but not in one of 100.4.
    if (cmd.wrap && fonts_ && fonts_->Measure(cmd.text, cmd.fontSize, cmd.bold).x > frame.width + 0.5f)
        wrapWidth = std::max(1, static_cast<int>(frame.width));
    const TextEntry* t = TextFor(cmd, wrapWidth, HorizontalAlign(cmd.alignment));
    if (!t) return;
    Vec2 quad[4];
    PlaceLabel(frame, cmd.alignment, static_cast<float>(t->w), static_cast<float>(t->h), quad);
    static const Vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Quad(quad, kUv, t->texture, cmd.color);
}

void WebRenderer::ApplyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Clip& c = clips_.back();
    clipEmpty_ = c.x1 <= c.x0 || c.y1 <= c.y0;
    glEnable(GL_SCISSOR_TEST);
    // glScissor rejects negative sizes, so an empty clip is only flagged, and Flush then discards
    // the queued vertices undrawn.
    if (!clipEmpty_) glScissor(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
}

void WebRenderer::PushClip(const Rect& r) {
    Flush();
    // Edges are rounded rather than the size, so neighbours meet without a gap: x = 10.4 with
    // width 10.2 ends at 21, where a rectangle starting at 20.6 begins.
    Clip c{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
           static_cast<int>(std::lround(r.x + r.width)), static_cast<int>(std::lround(r.y + r.height))};
    if (!clips_.empty()) {
        const Clip& p = clips_.back();
        // Each stacked clip is already cut to its parent, so the top one alone is enough for
        // ApplyClip. Rectangles that do not meet give x1 <= x0 or y1 <= y0 and count as empty.
        c = {std::max(c.x0, p.x0), std::max(c.y0, p.y0), std::min(c.x1, p.x1), std::min(c.y1, p.y1)};
    }
    clips_.push_back(c);
    ApplyClip();
}

void WebRenderer::PopClip() {
    Flush();
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void WebRenderer::Execute(const DrawList& list, int width, int height) {
    if (!program_) return;
    width_ = width;
    height_ = height;
    SweepDeadTextures();
    glViewport(0, 0, width, height);
    // glClear obeys the scissor, so it must be off for the whole frame to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // The separate alpha factors keep the canvas opaque: over a cleared alpha of 1, a quad of 0.5
    // gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // These calls record the buffer bound above, so the binding must come first. One vertex is 32
    // bytes, with the texture coordinates at byte 8 and the colour at byte 16.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    // Clips left over from an unbalanced list must not carry into this frame.
    clips_.clear();
    clipEmpty_ = false;
    batchTexture_ = 0;
    for (const DrawCommand& cmd : list.commands) {
        switch (cmd.kind) {
            case DrawCommand::Quad:
                Quad(cmd.corners, cmd.uv, cmd.texture ? TextureFor(cmd.texture) : white_, cmd.color);
                break;
            case DrawCommand::Text: Text(cmd); break;
            case DrawCommand::PushClip: PushClip(cmd.clip); break;
            case DrawCommand::PopClip: PopClip(); break;
        }
    }
    Flush();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
