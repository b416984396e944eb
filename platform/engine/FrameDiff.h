#pragma once
// Tells whether a frame's draw list makes the same picture as the last one shown, and
// which part of the screen differs when it does not. The window skips rasterising and
// presenting a frame that would show nothing new: a still screen then costs only its
// update and this comparison. A texture changed in place (a higher version) counts as a
// change.
#include <cstdint>
#include <vector>

#include "platform/engine/DrawList.h"
#include "platform/engine/Math.h"

namespace engine {

class FrameDiff {
public:
    // Compares `now` with the list of the last call and keeps `now` (as `kept()`); `now`
    // gets the older list back, emptied, ready to be built into again.
    bool Changed(DrawList& now);
    const DrawList& kept() const { return kept_; }
    // The next comparison reports a change (a resized, exposed or new window).
    void Forget() { known_ = false; }

    // After a change: the union of the screen bounds of every command that differs, in the
    // old list and in the new one; the whole screen (`full`) when the lists differ in
    // their clips or clear colour, or in length.
    bool full() const { return full_; }
    const Rect& area() const { return area_; }

    static bool Same(const DrawCommand& a, uint64_t aVersion, const DrawCommand& b, uint64_t bVersion);
    // Screen bounds of a quad or label; nothing for a clip push or pop.
    static Rect Bounds(const DrawCommand& c);

private:
    void Grow(const DrawCommand& c);

    DrawList kept_;
    std::vector<uint64_t> keptVersions_;
    std::vector<uint64_t> versions_;
    bool known_ = false;
    bool full_ = true;
    bool any_ = false;
    Rect area_;
};

}  // namespace engine
