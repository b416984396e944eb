/*
 * Compares a frame's draw list with the one kept from the previous call, command by command at
 * equal indexes, and gathers the screen area that differs. Changed drives it: Same judges each
 * pair, Grow widens the area by the Bounds of both sides, and the lists are swapped at the end for
 * the next comparison.
 */
#include "platform/engine/FrameDiff.h"

#include <algorithm>
#include <utility>

namespace engine {
bool FrameDiff::Same(const DrawCommand& a, uint64_t av, const DrawCommand& b, uint64_t bv) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case DrawCommand::PopClip: return true;
        case DrawCommand::PushClip: return a.clip == b.clip;
        case DrawCommand::Quad:
        case DrawCommand::Text: break;
    }
    for (int i = 0; i < 4; ++i)
        if (!(a.corners[i] == b.corners[i])) return false;
    if (!(a.color == b.color)) return false;
    // Labels return here, so texture, version and uv count for quads only.
    if (a.kind == DrawCommand::Text)
        return a.text == b.text && a.fontSize == b.fontSize && a.alignment == b.alignment && a.bold == b.bold &&
               a.wrap == b.wrap;
    if (a.texture != b.texture || av != bv) return false;
    for (int i = 0; i < 4; ++i)
        if (!(a.uv[i] == b.uv[i])) return false;
    return true;
}

// A rotated quad yields the upright box around its four corners.
Rect FrameDiff::Bounds(const DrawCommand& c) {
    if (c.kind == DrawCommand::PushClip || c.kind == DrawCommand::PopClip) return {};
    float x0 = c.corners[0].x, x1 = x0, y0 = c.corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c.corners[i].x);
        x1 = std::max(x1, c.corners[i].x);
        y0 = std::min(y0, c.corners[i].y);
        y1 = std::max(y1, c.corners[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void FrameDiff::Grow(const DrawCommand& c) {
    const Rect b = Bounds(c);
    if (b.width <= 0 && b.height <= 0) return;
    if (!any_) {
        area_ = b;
        any_ = true;
        return;
    }
    // Works on edges, not sizes: {0,0,10,10} joined with {5,5,10,10} gives {0,0,15,15}.
    const float x0 = std::min(area_.x, b.x), y0 = std::min(area_.y, b.y);
    const float x1 = std::max(area_.x + area_.width, b.x + b.width);
    const float y1 = std::max(area_.y + area_.height, b.y + b.height);
    area_ = {x0, y0, x1 - x0, y1 - y0};
}

bool FrameDiff::Changed(DrawList& now) {
    versions_.resize(now.commands.size());
    for (size_t i = 0; i < now.commands.size(); ++i) {
        const auto& t = now.commands[i].texture;
        // Versions are stored per frame because both lists may point to the same texture, whose
        // current version alone would hide a change made in place.
        versions_[i] = t ? t->version() : 0;
    }
    bool changed = !known_;
    full_ = changed;
    any_ = false;
    area_ = {};
    if (!changed) {
        const auto& a = kept_.commands;
        const auto& b = now.commands;
        if (a.size() != b.size() || !(kept_.clearColor == now.clearColor)) {
            changed = full_ = true;
        } else {
            for (size_t i = 0; i < a.size() && !full_; ++i) {
                if (Same(a[i], keptVersions_[i], b[i], versions_[i])) continue;
                changed = true;
                // A clip affects the commands after it, so the bounds of the differing pair would
                // not cover the change.
                if (a[i].kind == DrawCommand::PushClip || a[i].kind == DrawCommand::PopClip ||
                    b[i].kind == DrawCommand::PushClip || b[i].kind == DrawCommand::PopClip) {
                    full_ = true;
                    break;
                }
                // The old place needs repainting as well as the new one.
                Grow(a[i]);
                Grow(b[i]);
            }
        }
    }
    std::swap(kept_, now);
    // Swapped together with the lists, since keptVersions_ is indexed like kept_.commands.
    std::swap(keptVersions_, versions_);
    now.Clear();
    known_ = true;
    return changed;
}

}  // namespace engine
