#pragma once
// A timeline of tweens, pauses and callbacks that plays as one tween:
//
//   engine::Sequence& s = engine::Sequence::Create();
//   s.Append(engine::Tween::Scale(obj, 1.5f, 0.4f).SetEase(engine::Ease::InSine))
//    .AppendInterval(0.25f)
//    .Append(engine::Tween::Move(obj, to, 0.3f))
//    .Join(engine::Tween::Scale(obj, 0.8f, 0.3f))
//    .AppendCallback([] { ... });
//   s.SetLink(*this);  // gone with the component that runs it
//
// A tween put into a sequence leaves the manager and belongs to the sequence; its own
// delay counts as part of its place on the timeline, and its start values are read when
// the timeline reaches it. A callback runs once, in the step that reaches its time (a
// frame that passes several items runs them in time order, ties in the order they were
// added). Callbacks are skipped once the sequence's link is gone; a tween whose target
// is gone drops out of the timeline silently. Loops replay the timeline (yoyo loops play
// it backwards without running callbacks). The sequence's ease acts on its own time
// (default Linear).
#include "platform/engine/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    // A new, empty sequence, playing at once (an empty one completes in its first step).
    static Sequence& Create();
    ~Sequence() override;

    // At the current end of the timeline.
    Sequence& Append(Tween& tween);
    // At the same time as the tween appended or joined last (the start when there is none).
    Sequence& Join(Tween& tween);
    // At `seconds` from the start of the timeline; the timeline grows to hold it.
    Sequence& Insert(float seconds, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float seconds, Callback fn);

    size_t ItemCount() const { return items_.size(); }

protected:
    void Apply(float t) override;
    void OnLoopEnd(bool nextBackwards) override;
    void Rewind() override;

private:
    Sequence();
    struct Item {
        double at = 0;
        std::unique_ptr<Tween> tween;  // or a callback
        Callback callback;
        bool fired = false;
    };
    void Place(double at, Tween& tween);
    void Grow(double end);

    std::vector<Item> items_;  // sorted by `at`, stable
    double lastStart_ = 0;     // where Join puts a tween
    double position_ = 0;      // timeline time of the last step
};

}  // namespace engine
