#pragma once
// Tweens: timed changes of one property of a scene object (position, scale, size, alpha,
// rotation), run by the TweenManager from the frame loop, after the routines and before
// LateUpdate. Everything is driven by the frame's dt, so a fixed step gives the same
// values on the same frames.
//
//   engine::Ref<engine::Tween> t = &engine::Tween::Scale(face, 1.0f, 0.2f)
//                                       .From(0.8f).SetEase(engine::Ease::OutBack);
//   engine::Tween::Fade(hint, 0.4f, 1.0f).SetEase(engine::Ease::InSine).SetLoops(-1, engine::LoopType::Yoyo);
//
// A tween starts when it is made: made before the tween step of a frame (in an Update
// or a routine) it advances in that frame; made inside a tween callback it advances from
// the next frame. Start values are read when the delay has passed, so a tween queued
// behind another one starts from wherever the first one left the object.
//
// A tween dies with its target: once the object (or component) is destroyed it is
// dropped silently, and none of its callbacks run. SetLink ties a tween to a further
// owner the same way (value tweens and sequences have no target of their own).
//
// The manager owns every tween; callers keep a Ref<Tween>, which reads as null once the
// tween is freed. A finished or killed tween stops at once (IsActive() is false) and is
// freed at the end of the tween step (the step it finished in, or the next one).
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {

class GameObject;
class Graphic;
class CanvasGroup;
class Sequence;
class TweenManager;

enum class LoopType {
    Restart,  // every loop runs start -> end
    Yoyo,     // odd loops run back end -> start
};

class Tween : public Trackable {
public:
    using Callback = std::function<void()>;

    ~Tween() override;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Factories. Targets may not be null (a null target gives an inert tween and an error line).
    // World position of the object's pivot.
    static Tween& Move(GameObject* target, Vec3 world, float duration);
    static Tween& MoveX(GameObject* target, float worldX, float duration);
    static Tween& MoveY(GameObject* target, float worldY, float duration);
    // Local position (relative to the parent's pivot), as RectTransform::localPosition.
    static Tween& LocalMove(GameObject* target, Vec3 local, float duration);
    static Tween& LocalMoveX(GameObject* target, float x, float duration);
    static Tween& LocalMoveY(GameObject* target, float y, float duration);
    static Tween& AnchorPos(GameObject* target, Vec2 anchored, float duration);
    static Tween& AnchorPosX(GameObject* target, float x, float duration);
    static Tween& AnchorPosY(GameObject* target, float y, float duration);
    static Tween& Scale(GameObject* target, Vec3 scale, float duration);
    static Tween& Scale(GameObject* target, float uniform, float duration);  // x, y and z
    static Tween& Size(GameObject* target, Vec2 sizeDelta, float duration);
    // Rotation about z, in degrees. To an angle it turns the short way round (at most 180
    // degrees) and ends on exactly that angle; with SetRelative it turns by the amount given.
    static Tween& Rotate(GameObject* target, float degrees, float duration);
    // Alpha of an Image or Text colour, or of a CanvasGroup.
    static Tween& Fade(Graphic* target, float alpha, float duration);
    static Tween& Fade(CanvasGroup* target, float alpha, float duration);
    static Tween& ColorTo(Graphic* target, Color color, float duration);
    // A shake of the scale around its start value: first out by `punch`, then swinging
    // back and forth with decaying strength, and ending exactly on the start value.
    // The swing count is vibrato x duration (2 to 100); elasticity 0..1 is how far the
    // back swings go relative to the forward ones. The ease applies to each swing.
    static Tween& PunchScale(GameObject* target, Vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1);
    // A plain number from -> to, handed to `set` every step (count-ups, custom properties).
    static Tween& Value(float from, float to, float duration, std::function<void(float)> set);

    // Hands a new tween (of a kind derived here) to the current manager; with none running
    // it is kept inert and an error is logged.
    static Tween& Register(std::unique_ptr<Tween> tween);

    // Kills every tween made on `target` (the same object or component passed to the factory).
    // Returns how many were killed. Tweens inside sequences are left to their sequence.
    static int KillTweensOf(const void* target, bool complete = false);

    // --- Settings, chainable. Meant for right after the tween was made.
    Tween& SetDelay(float seconds);
    // The default is OutQuad (Linear for sequences).
    Tween& SetEase(Ease ease);
    // loops < 0: endless. A tween of length zero runs once whatever is asked.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs once when the last loop ends (never for an endless tween, a kill without
    // completing, or a dead target).
    Tween& OnComplete(Callback fn);
    // The end value is the start value plus the value given.
    Tween& SetRelative(bool relative = true);
    // Start from this value instead of the current one; the object takes it at once.
    Tween& From(float v);
    Tween& From(Vec2 v);
    Tween& From(Vec3 v);
    Tween& From(Color v);
    // Also dies (silently) when `owner` is destroyed.
    Tween& SetLink(const Trackable& owner);
    // Kept after completing (inactive, not freed) so that Restart can replay it.
    Tween& SetAutoKill(bool autoKill);

    // --- Control.
    // Stops the tween. With complete = true it first jumps to its end value and runs its
    // completion callback (an endless tween ends at the end of its current loop).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    // Back to the start values, delay included, and playing. Not for a killed tween.
    void Restart();

    bool IsActive() const { return !killed_ && !(completed_ && autoKill_); }
    bool IsPlaying() const { return !killed_ && !completed_ && !paused_; }
    bool IsComplete() const { return completed_; }
    float Delay() const { return delay_; }
    float Duration() const { return duration_; }  // one loop, without the delay
    int Loops() const { return loops_; }
    // Seconds since the tween began, delay included.
    double Elapsed() const { return elapsed_; }
    // Delay plus all loops; a huge number when endless.
    double TotalSpan() const;
    const void* target() const { return targetKey_; }

protected:
    explicit Tween(float duration);
    // Captures start values; runs once, when the delay has passed.
    virtual void Begin() {}
    // Puts the property at loop fraction `t` (0..1, already reversed for yoyo loops).
    virtual void Apply(float t) = 0;
    // A loop ended and another one follows (`backwards` tells its direction).
    virtual void OnLoopEnd(bool nextBackwards) {}
    // Puts the property back at its start value (Restart, and a looping sequence around it).
    // Only called once the start values were captured.
    virtual void Rewind() { Apply(0); }

    void SetTarget(const Trackable* target, const void* key);
    bool Alive() const;
    float Eased(float t) const { return Evaluate(ease_, t); }
    Ease ease() const { return ease_; }
    bool relative() const { return relative_; }
    void MarkKilled() { killed_ = true; }

    // Moves to `pos` seconds since the tween began (delay included). Returns false once the
    // tween is finished (completed, killed or dead).
    bool GotoPosition(double pos);
    // The from value, when one was given (see From).
    bool hasFrom_ = false;
    float from_[4] = {0, 0, 0, 0};
    virtual void ApplyFrom() {}

private:
    friend class TweenManager;
    friend class Sequence;
    bool Step(double dt);
    // Killed, or its target or link is gone (then it counts as killed from now on).
    bool Stopped();
    void LoopState(double p, int& cycle, float& frac, bool& done) const;

    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool relative_ = false;
    bool autoKill_ = true;

    double elapsed_ = 0;
    int lastCycle_ = -1;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool paused_ = false;

    Callback onComplete_;
    const void* targetKey_ = nullptr;
    bool hasTarget_ = false;
    std::weak_ptr<void> targetAlive_;
    bool hasLink_ = false;
    std::weak_ptr<void> linkAlive_;

    TweenManager* manager_ = nullptr;
    Sequence* parent_ = nullptr;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The newest live manager (the App's); tweens are made there.
    static TweenManager* Current();

    // One frame: every running tween advances by dt, then finished ones are freed.
    void Update(float dt);
    // Kills every tween, without completing.
    void KillAll();
    int KillTweensOf(const void* target, bool complete = false);
    // Tweens held (running, paused or kept for Restart), sequences counting as one.
    size_t Count() const;
    // Some tween moves (or waits out its delay) this frame: the picture may change.
    bool AnyPlaying() const;

    // Takes a freshly made tween (the factories do this).
    Tween& Add(std::unique_ptr<Tween> tween);
    // Hands a tween over to a sequence; null when this manager does not hold it.
    std::unique_ptr<Tween> Release(Tween* tween);

private:
    void Compact();
    std::vector<std::unique_ptr<Tween>> tweens_;
    bool updating_ = false;
    TweenManager* previous_ = nullptr;
};

}  // namespace engine
