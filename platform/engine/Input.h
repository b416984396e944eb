#pragma once
// Raw input as the backends deliver it, queued and handed to the frame loop once per
// frame. Pointer routing to UI objects happens in the EventSystem.
#include <algorithm>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;   // 0 is the mouse / first finger
    Vec2 position;       // screen pixels, origin bottom-left
};

enum class KeyCode { Back };

struct AppEvent {
    enum Kind { Pause, Focus } kind = Pause;
    bool value = false;  // Pause: paused; Focus: has focus
};

class Input {
public:
    // Backend side.
    static void QueuePointer(PointerInput p) { pending_.pointers.push_back(p); }
    static void QueueKey(KeyCode k) { pending_.keys.push_back(k); }
    static void QueueApp(AppEvent e) { pending_.app.push_back(e); }

    // Game side.
    static int touchCount() { return static_cast<int>(down_.size()); }
    static bool GetKeyDown(KeyCode k) {
        for (KeyCode d : keysThisFrame_)
            if (d == k) return true;
        return false;
    }
    static Vec2 pointerPosition() { return lastPosition_; }

    struct Frame {
        std::vector<PointerInput> pointers;
        std::vector<KeyCode> keys;
        std::vector<AppEvent> app;
    };
    // Frame loop: takes this frame's events and updates the touch and key state.
    static Frame BeginFrame() {
        Frame f;
        std::swap(f, pending_);
        keysThisFrame_ = f.keys;
        return f;
    }
    // Pointer state follows events as they are routed, so handlers see the right count.
    static void NotePointer(const PointerInput& p) {
        lastPosition_ = p.position;
        auto it = std::find(down_.begin(), down_.end(), p.pointerId);
        if (p.phase == PointerPhase::Down && it == down_.end()) down_.push_back(p.pointerId);
        if ((p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel) && it != down_.end()) down_.erase(it);
    }
    static void Reset() {
        pending_ = {};
        keysThisFrame_.clear();
        down_.clear();
    }

private:
    static inline Frame pending_;
    static inline std::vector<KeyCode> keysThisFrame_;
    static inline std::vector<int> down_;
    static inline Vec2 lastPosition_;
};

}  // namespace engine
