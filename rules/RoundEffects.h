#pragma once
// The effects a round plays over the board: score numbers, the strike ("good") number,
// the combo banner, the no-space notice and the new-best banner. The effects controller
// implements it; a round made without one shows nothing.
#include <functional>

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
    // A collected item flies from `from` to `to` (world positions); `arrived` runs when the
    // last one in flight lands. Nothing flies, and nothing runs, without an effects layer.
    virtual void FlyCollectedItem(engine::Vec3 from, engine::Vec3 to, std::function<void()> arrived) {}
};
