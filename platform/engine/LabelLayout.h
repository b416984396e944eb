#pragma once
// Where a label's text picture goes inside the label's rectangle: the same rule for every
// backend, so labels sit alike in the window, the offscreen screenshots and the browser.
#include <cmath>
#include <string>

#include "platform/engine/DrawList.h"

namespace engine {

// 0 left, 1 centre, 2 right.
inline int HorizontalAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 2;
        default: return 1;
    }
}

// 0 bottom, 1 middle, 2 top.
inline int VerticalAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 2;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 0;
        default: return 1;
    }
}

// The label's own frame: origin at its bottom-left corner, axes along its edges, so a rotated
// label keeps its text upright relative to itself.
struct LabelFrame {
    Vec2 origin, ux, uy;
    float width = 0, height = 0;
};

// False for a label with no area.
inline bool LabelFrameOf(const DrawCommand& cmd, LabelFrame& f) {
    constexpr float kEps = 1e-3f;
    f.origin = cmd.corners[0];
    Vec2 ex = cmd.corners[3] - cmd.corners[0], ey = cmd.corners[1] - cmd.corners[0];
    f.width = ex.Length();
    f.height = ey.Length();
    if (f.width < kEps || f.height < kEps) return false;
    f.ux = ex / f.width;
    f.uy = ey / f.height;
    return true;
}

// The corners (bottom-left, top-left, top-right, bottom-right) of a tw x th text picture
// aligned in the frame by `anchor`; on whole pixels when the label is upright, to stay crisp.
inline void PlaceLabel(const LabelFrame& f, TextAnchor anchor, float tw, float th, Vec2 quad[4]) {
    const int align = HorizontalAlign(anchor), va = VerticalAlign(anchor);
    float x0 = align == 0 ? 0 : align == 2 ? f.width - tw : (f.width - tw) * 0.5f;
    float y0 = va == 0 ? 0 : va == 2 ? f.height - th : (f.height - th) * 0.5f;
    if (std::fabs(f.uy.x) < 1e-3f && std::fabs(f.ux.y) < 1e-3f) {
        x0 = std::round(f.origin.x + x0) - f.origin.x;
        y0 = std::round(f.origin.y + y0) - f.origin.y;
    }
    auto at = [&](float x, float y) { return f.origin + f.ux * x + f.uy * y; };
    quad[0] = at(x0, y0);
    quad[1] = at(x0, y0 + th);
    quad[2] = at(x0 + tw, y0 + th);
    quad[3] = at(x0 + tw, y0);
}

// The cache key of a label's rendered picture: labels are rendered white and tinted when
// drawn, so a colour change (or a fade) reuses the same picture.
inline std::string LabelKey(const DrawCommand& cmd, int wrapWidth, int align) {
    std::string key = cmd.text;
    key += '\x1f';
    key += std::to_string(std::lround(cmd.fontSize)) + (cmd.bold ? "b" : "r") + std::to_string(wrapWidth) + "a" +
           std::to_string(align);
    return key;
}

}  // namespace engine
