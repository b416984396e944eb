#pragma once
// What one frame draws, in order, in screen pixels (origin bottom-left, y up). The UI
// builds it from the canvases; a backend (SDL window, offscreen surface) only executes
// it, so drawing order, 9-slicing, masks and sorting live in one place.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

struct DrawCommand {
    enum Kind {
        Quad,      // a textured (or, without texture, solid) quadrilateral
        Text,      // a label laid out inside a rectangle
        PushClip,  // from here on, draw only inside `clip` (intersected with the enclosing clip)
        PopClip,
    } kind = Quad;

    // Quad: corners bottom-left, top-left, top-right, bottom-right; uv the matching
    // texture coordinates (0..1, y up). Text: the label's rectangle corners.
    Vec2 corners[4];
    Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::shared_ptr<Texture> texture;
    Color color;

    // Text.
    std::string text;
    float fontSize = 0;  // pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;

    // PushClip: axis-aligned screen rectangle.
    Rect clip;
};

struct DrawList {
    std::vector<DrawCommand> commands;
    Color clearColor{0, 0, 0, 1};
    void Clear() { commands.clear(); }
};

// Text measuring is the backend's (it owns the fonts); the UI asks it to fit labels.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Width and height in pixels of one line of text at this size.
    virtual Vec2 Measure(const std::string& utf8, float fontSize, bool bold) = 0;
    static FontMetrics* Current();
    static void SetCurrent(FontMetrics* metrics);
};

}  // namespace engine
