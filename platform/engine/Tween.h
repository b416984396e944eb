#pragma once
// Tweens: timed changes of a property of a scene object (see TweenManager).
// Placeholder until the tween system lands; the frame loop only needs Update.
namespace engine {
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    static TweenManager* Current();
    void Update(float dt);
    void KillAll();

private:
    TweenManager* previous_ = nullptr;
};
}  // namespace engine
