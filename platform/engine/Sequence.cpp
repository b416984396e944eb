/*
 * Plays a sorted list of child tweens and callbacks as one tween. Place takes a tween out of its
 * manager and into items_, growing duration_ to hold it; from then on the base class drives the
 * time and calls Apply, which moves the children to their own local times. Building must end
 * before the first step, because started_ shuts the list. Loop ends come back through OnLoopEnd,
 * which rearms the callbacks or rewinds the whole timeline.
 */
#include "platform/engine/Sequence.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace engine {
namespace {
constexpr double kEps = 1e-5;  // as in Tween.cpp: frame sums drift by a few ulps
}

Sequence::Sequence() : Tween(0) { ease_ = Ease::Linear; }
Sequence::~Sequence() = default;

Sequence& Sequence::Create() {
    return static_cast<Sequence&>(Register(std::unique_ptr<Tween>(new Sequence())));
}

// The timeline can only get longer: with 0.7 s planned, an item ending at 0.5 s changes nothing.
void Sequence::Grow(double end) {
    duration_ = std::max(duration_, static_cast<float>(end));
}

void Sequence::Place(double at, Tween& tween) {
    if (started_) {
        Log::Error("Sequence: cannot add to a sequence that has started; ignored");
        return;
    }
    if (&tween == this || tween.parent_) {
        Log::Error("Sequence: the tween already belongs to a sequence; ignored");
        return;
    }
    std::unique_ptr<Tween> owned = tween.manager_ ? tween.manager_->Release(&tween) : nullptr;
    if (!owned) {
        Log::Error("Sequence: the tween is not held by a running tween manager; ignored");
        return;
    }
    // An endless span is a huge number that would swamp duration_, so the loops are settled before
    // TotalSpan is read. The span is read once: a delay or loop count set on the tween after this
    // does not move the timeline.
    if (owned->loops_ < 0) {
        Log::Warning("Sequence: an endless tween inside a sequence plays one loop");
        owned->loops_ = 1;
    }
    owned->parent_ = this;
    at = std::max(0.0, at);
    Grow(at + owned->TotalSpan());
    lastStart_ = at;
    Item item;
    item.at = at;
    item.tween = std::move(owned);
    // upper_bound lands behind items with an equal time, which keeps ties in the order they were
    // added.
    auto pos = std::upper_bound(items_.begin(), items_.end(), at,
                                [](double t, const Item& i) { return t < i.at; });
    items_.insert(pos, std::move(item));
}

Sequence& Sequence::Append(Tween& tween) {
    Place(duration_, tween);
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    Place(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween& tween) {
    Place(seconds, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (started_) Log::Error("Sequence: cannot add to a sequence that has started; ignored");
    else Grow(duration_ + std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) { return InsertCallback(duration_, std::move(fn)); }

Sequence& Sequence::InsertCallback(float seconds, Callback fn) {
    if (started_) {
        Log::Error("Sequence: cannot add to a sequence that has started; ignored");
        return *this;
    }
    Item item;
    item.at = std::max(0.0f, seconds);
    item.callback = std::move(fn);
    Grow(item.at);
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                                [](double t, const Item& i) { return t < i.at; });
    items_.insert(pos, std::move(item));
    return *this;
}

void Sequence::Apply(float t) {
    double time = std::clamp(static_cast<double>(Eased(t)) * duration_, 0.0, static_cast<double>(duration_));
    bool backwards = time < position_;
    position_ = time;
    // Items cannot be added once started, so indices stay valid while callbacks run.
    for (Item& item : items_) {
        if (Tween* tw = item.tween.get()) {
            if (tw->killed_) continue;
            // A child at 0.4 with a span of 0.3 has finished by 0.8; when the time runs back to
            // 0.5, local is 0.1 and it plays again. A child already started still gets its call
            // once local is negative, clamped to 0.
            double local = time - item.at;
            // Played backwards (yoyo), a finished child comes back into play.
            if (tw->completed_ && local < tw->TotalSpan() - kEps) tw->completed_ = false;
            if (local >= -kEps || tw->started_) tw->GotoPosition(std::max(0.0, local));
        } else if (!item.fired && !backwards && time >= item.at - kEps) {
            // Set before the call, so the callback cannot run twice if it steps the sequence
            // itself.
            item.fired = true;
            if (item.callback && Alive()) item.callback();
        }
        // A callback or a child may have ended the sequence; the items after it must not run then.
        if (Stopped()) return;
    }
}

void Sequence::OnLoopEnd(bool nextBackwards) {
    if (loopType_ == LoopType::Restart) {
        Rewind();
        return;
    }
    // Yoyo: callbacks run on the forward passes only.
    if (!nextBackwards)
        for (Item& item : items_) item.fired = false;
}

void Sequence::Rewind() {
    // Latest first, so that where two tweens share a property the earliest start wins.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->fired = false;
        if (it->tween) it->tween->Restart();
    }
    position_ = 0;
}

}  // namespace engine
