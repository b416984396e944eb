#pragma once
// The effects a round plays over the board: score numbers, the strike ("good") number,
// the combo banner and the no-space notice. The effects controller plugs itself in at
// start-up; until then (and in tests that do not look) the calls show nothing.
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

class RoundEffects {
public:
    virtual ~RoundEffects() = default;
    virtual void PlayScoreAnim(engine::Vec3 position, int score) {}
    virtual void PlayComBoAnim(int score, int comboCount) {}
    virtual void PlayStrikeAnim(engine::Vec3 position, int score) {}
    virtual void PlayNoSpaceAnim() {}
    // The new-best banner over `parent`; the banner object, or null.
    virtual engine::GameObject* PlayNewBestAnim(engine::GameObject* parent) { return nullptr; }
    virtual bool IsAnimsInPlaying() const { return false; }

    static RoundEffects& Get() {
        static RoundEffects none;
        return current_ ? *current_ : none;
    }
    // Returns the previous one so it can be put back.
    static RoundEffects* Set(RoundEffects* effects) {
        RoundEffects* old = current_;
        current_ = effects;
        return old;
    }

private:
    static inline RoundEffects* current_ = nullptr;
};
