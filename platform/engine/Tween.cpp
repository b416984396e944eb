/*
 * Moves values over time: a Tween keeps clock, loop and lifetime state, while its subclasses turn
 * a fraction from 0 to 1 into a written property, a punch or a setter call. The static makers go
 * through Register to the current manager, whose Update steps what it holds by dt. Step leads to
 * GotoPosition, which waits out the delay, calls Begin once, then Apply, and at the end the
 * callback. Kill, or a lost target or link, merely marks a tween; Compact frees it after the
 * update loop.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {
namespace {

TweenManager* g_tweens = nullptr;
// Tweens made while no manager runs: kept inert so the caller's reference stays valid,
// freed when the next manager starts.
std::vector<std::unique_ptr<Tween>>& Orphans() {
    static std::vector<std::unique_ptr<Tween>> orphans;
    return orphans;
}

// Frame sums of a fixed dt drift by a few ulps; a time this close to a mark counts as on it.
constexpr double kEps = 1e-5;

// Brings an angle into -180 to 180: 350 becomes -10, and -270 becomes 90. Both ends are kept, so a
// half turn keeps its sign.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

enum class Prop { WorldPos, LocalPos, AnchorPos, Scale, Size, Rotation, GraphicAlpha, GroupAlpha, GraphicColor };

// One property of one target, tweened component-wise over up to four floats.
class PropertyTween final : public Tween {
public:
    PropertyTween(Prop prop, void* target, const Trackable* alive, unsigned mask, const float to[4],
                  float duration)
        : Tween(duration), prop_(prop), obj_(target), mask_(mask) {
        std::copy(to, to + 4, to_);
        if (alive) SetTarget(alive, target);
    }

protected:
    // Runs when the delay is over, so the start is what the target holds then, unless From gave
    // one. Relative adds the goal to it: start 3 and goal 2 end at 5.
    void Begin() override {
        if (hasFrom_) std::copy(from_, from_ + 4, start_);
        else Read(start_);
        for (int i = 0; i < 4; ++i) end_[i] = relative() ? start_[i] + to_[i] : to_[i];
        // An angle is an orientation: take the short way round, land on the exact angle.
        if (prop_ == Prop::Rotation && !relative()) end_[0] = start_[0] + WrapDegrees(to_[0] - start_[0]);
    }
    // A turn from 350 to 10 was planned as 350 + 20 = 370, so half way, with a linear ease, it
    // writes 360. The last step writes 10 itself rather than 370.
    void Apply(float t) override {
        float e = Eased(t);
        float v[4];
        for (int i = 0; i < 4; ++i) v[i] = start_[i] + (end_[i] - start_[i]) * e;
        if (t >= 1 && prop_ == Prop::Rotation && !relative()) v[0] = to_[0];
        Write(v);
    }
    void ApplyFrom() override {
        if (Alive()) Write(from_);
    }

private:
    RectTransform& rt() const { return static_cast<GameObject*>(obj_)->transform(); }
    void Read(float out[4]) const {
        std::fill(out, out + 4, 0.0f);
        switch (prop_) {
            case Prop::WorldPos: { Vec3 p = rt().position(); out[0] = p.x; out[1] = p.y; out[2] = p.z; break; }
            case Prop::LocalPos: { Vec3 p = rt().localPosition(); out[0] = p.x; out[1] = p.y; out[2] = p.z; break; }
            case Prop::AnchorPos: out[0] = rt().anchoredPosition.x; out[1] = rt().anchoredPosition.y; break;
            case Prop::Scale: out[0] = rt().localScale.x; out[1] = rt().localScale.y; out[2] = rt().localScale.z; break;
            case Prop::Size: out[0] = rt().sizeDelta.x; out[1] = rt().sizeDelta.y; break;
            case Prop::Rotation: out[0] = rt().rotationZ; break;
            case Prop::GraphicAlpha: out[0] = static_cast<Graphic*>(obj_)->alpha(); break;
            case Prop::GroupAlpha: out[0] = static_cast<CanvasGroup*>(obj_)->alpha; break;
            case Prop::GraphicColor: {
                Color c = static_cast<Graphic*>(obj_)->color();
                out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = c.a;
                break;
            }
        }
    }
    // Thanks to the reread, MoveX and MoveY can run side by side on one object: each writes back
    // the other's axis as it finds it.
    void Write(const float in[4]) const {
        float v[4];
        Read(v);  // components outside the mask keep their live values
        for (int i = 0; i < 4; ++i)
            if (mask_ & (1u << i)) v[i] = in[i];
        switch (prop_) {
            case Prop::WorldPos: rt().SetPosition({v[0], v[1], v[2]}); break;
            case Prop::LocalPos: rt().SetLocalPosition({v[0], v[1], v[2]}); break;
            case Prop::AnchorPos: rt().anchoredPosition = {v[0], v[1]}; break;
            case Prop::Scale: rt().localScale = {v[0], v[1], v[2]}; break;
            case Prop::Size: rt().sizeDelta = {v[0], v[1]}; break;
            case Prop::Rotation: rt().rotationZ = v[0]; break;
            case Prop::GraphicAlpha: static_cast<Graphic*>(obj_)->SetAlpha(v[0]); break;
            case Prop::GroupAlpha: static_cast<CanvasGroup*>(obj_)->alpha = v[0]; break;
            case Prop::GraphicColor: static_cast<Graphic*>(obj_)->SetColor({v[0], v[1], v[2], v[3]}); break;
        }
    }

    Prop prop_;
    // A GameObject for the transform properties, a Graphic for GraphicAlpha and GraphicColor, a
    // CanvasGroup for GroupAlpha. The casts back check nothing, so a new maker must pass exactly
    // the type that goes with its Prop.
    void* obj_;
    unsigned mask_;
    float to_[4];
    float start_[4] = {0, 0, 0, 0};
    float end_[4] = {0, 0, 0, 0};
};

// Swings of decaying strength around the start scale, segment by segment; the last
// segment returns to exactly zero offset.
class PunchTween final : public Tween {
public:
    static constexpr int kMaxSwings = 100;

    PunchTween(GameObject* target, Vec3 punch, float duration, int vibrato, float elasticity)
        : Tween(duration), obj_(target), punch_(punch) {
        if (target) SetTarget(target, target);
        // Swings beyond a few dozen are invisible; the cap also bounds the work per step.
        float swings = std::clamp(static_cast<float>(vibrato) * duration, 2.0f, static_cast<float>(kMaxSwings));
        // With vibrato 10 over 0.5 s, n is 5 and sum is 15, so the segments end at 1/15, 3/15,
        // 6/15, 10/15 and 1. At elasticity 1 the offsets there are 1, -0.8, 0.6, -0.4 and 0;
        // elasticity 0 leaves no swing to the opposite side.
        int n = static_cast<int>(swings);
        elasticity = Clamp01(elasticity);
        // Later swings last longer: segment i takes a share proportional to i + 1.
        float sum = 0;
        for (int i = 0; i < n; ++i) sum += static_cast<float>(i + 1);
        float acc = 0;
        for (int i = 0; i < n; ++i) {
            acc += static_cast<float>(i + 1) / sum;
            // The last end is set to 1 outright, as the rounded sum may fall short and leave a
            // late t in no segment.
            ends_.push_back(i == n - 1 ? 1.0f : acc);
            float strength = 1.0f - static_cast<float>(i) / static_cast<float>(n);
            float k = i == n - 1 ? 0.0f : (i % 2 == 0 ? strength : -strength * elasticity);
            offsets_.push_back(k);
        }
    }

protected:
    void Begin() override { start_ = obj_->transform().localScale; }
    void Apply(float t) override {
        float k = 0;
        // With those five segments, t = 0.3 lies between 0.2 and 0.4, so u is 0.5 and, with a
        // linear ease, k is half way from -0.8 to 0.6, which is -0.1. The ease works within each
        // segment, not over the whole punch.
        if (t < 1) {
            float prevEnd = 0, prevK = 0;
            for (size_t i = 0; i < ends_.size(); ++i) {
                if (t <= ends_[i]) {
                    float u = (t - prevEnd) / (ends_[i] - prevEnd);
                    k = prevK + (offsets_[i] - prevK) * Eased(u);
                    break;
                }
                prevEnd = ends_[i];
                prevK = offsets_[i];
            }
        }
        obj_->transform().localScale = t >= 1 ? start_ : start_ + punch_ * k;
    }

private:
    GameObject* obj_;
    Vec3 punch_;
    Vec3 start_{1, 1, 1};
    std::vector<float> ends_;     // segment ends, as fractions of the duration
    std::vector<float> offsets_;  // offset at each segment end, in units of punch_
};

// Sets no target, so KillTweensOf does not find it and it plays on until it is done, killed or its
// link is gone; whatever the setter captures must last that long.
class ValueTween final : public Tween {
public:
    ValueTween(float from, float to, float duration, std::function<void(float)> set)
        : Tween(duration), from_v_(from), to_(to), set_(std::move(set)) {}

protected:
    // The end is worked out here and not in the constructor, because From and SetRelative are
    // called on the finished object.
    void Begin() override {
        if (hasFrom_) from_v_ = from_[0];
        end_ = relative() ? from_v_ + to_ : to_;
    }
    void Apply(float t) override {
        if (set_) set_(from_v_ + (end_ - from_v_) * Eased(t));
    }

private:
    float from_v_, to_, end_ = 0;
    std::function<void(float)> set_;
};

Tween& MakeProperty(Prop prop, void* obj, const Trackable* alive, unsigned mask, const float to[4],
                    float duration, const char* what) {
    // Registered even when the target is null, so that the caller gets a valid reference back; the
    // kill below keeps Step from reaching Begin.
    Tween& t = Tween::Register(std::make_unique<PropertyTween>(prop, obj, alive, mask, to, duration));
    if (!obj) {
        Log::Error(std::string("Tween: ") + what + " on a null target; ignored");
        t.Kill();
    }
    return t;
}

Tween& ObjTween(Prop prop, GameObject* target, unsigned mask, float a, float b, float c, float d,
                float duration, const char* what) {
    const float to[4] = {a, b, c, d};
    return MakeProperty(prop, target, target, mask, to, duration, what);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Tween

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}
Tween::~Tween() = default;

// The manager owns the tween from here on. The reference ends when Compact drops the tween, so do
// not hold it past the tween's end.
Tween& Tween::Register(std::unique_ptr<Tween> tween) {
    if (TweenManager* m = TweenManager::Current()) return m->Add(std::move(tween));
    Log::Error("Tween: made with no tween manager running; it will not play");
    tween->killed_ = true;
    Orphans().push_back(std::move(tween));
    return *Orphans().back();
}

Tween& Tween::Move(GameObject* target, Vec3 world, float duration) {
    return ObjTween(Prop::WorldPos, target, 0b0111, world.x, world.y, world.z, 0, duration, "Move");
}
// Bit 0 of the mask is x, bit 1 y and bit 2 z; the zeros passed for the other axes are not
// written.
Tween& Tween::MoveX(GameObject* target, float worldX, float duration) {
    return ObjTween(Prop::WorldPos, target, 0b0001, worldX, 0, 0, 0, duration, "MoveX");
}
Tween& Tween::MoveY(GameObject* target, float worldY, float duration) {
    return ObjTween(Prop::WorldPos, target, 0b0010, 0, worldY, 0, 0, duration, "MoveY");
}
Tween& Tween::LocalMove(GameObject* target, Vec3 local, float duration) {
    return ObjTween(Prop::LocalPos, target, 0b0111, local.x, local.y, local.z, 0, duration, "LocalMove");
}
Tween& Tween::LocalMoveX(GameObject* target, float x, float duration) {
    return ObjTween(Prop::LocalPos, target, 0b0001, x, 0, 0, 0, duration, "LocalMoveX");
}
Tween& Tween::LocalMoveY(GameObject* target, float y, float duration) {
    return ObjTween(Prop::LocalPos, target, 0b0010, 0, y, 0, 0, duration, "LocalMoveY");
}
Tween& Tween::AnchorPos(GameObject* target, Vec2 anchored, float duration) {
    return ObjTween(Prop::AnchorPos, target, 0b0011, anchored.x, anchored.y, 0, 0, duration, "AnchorPos");
}
Tween& Tween::AnchorPosX(GameObject* target, float x, float duration) {
    return ObjTween(Prop::AnchorPos, target, 0b0001, x, 0, 0, 0, duration, "AnchorPosX");
}
Tween& Tween::AnchorPosY(GameObject* target, float y, float duration) {
    return ObjTween(Prop::AnchorPos, target, 0b0010, 0, y, 0, 0, duration, "AnchorPosY");
}
Tween& Tween::Scale(GameObject* target, Vec3 scale, float duration) {
    return ObjTween(Prop::Scale, target, 0b0111, scale.x, scale.y, scale.z, 0, duration, "Scale");
}
Tween& Tween::Scale(GameObject* target, float uniform, float duration) {
    return Scale(target, Vec3{uniform, uniform, uniform}, duration);
}
Tween& Tween::Size(GameObject* target, Vec2 sizeDelta, float duration) {
    return ObjTween(Prop::Size, target, 0b0011, sizeDelta.x, sizeDelta.y, 0, 0, duration, "Size");
}
Tween& Tween::Rotate(GameObject* target, float degrees, float duration) {
    return ObjTween(Prop::Rotation, target, 0b0001, degrees, 0, 0, 0, duration, "Rotate");
}
Tween& Tween::Fade(Graphic* target, float alpha, float duration) {
    const float to[4] = {alpha, 0, 0, 0};
    return MakeProperty(Prop::GraphicAlpha, target, target, 0b0001, to, duration, "Fade");
}
Tween& Tween::Fade(CanvasGroup* target, float alpha, float duration) {
    const float to[4] = {alpha, 0, 0, 0};
    return MakeProperty(Prop::GroupAlpha, target, target, 0b0001, to, duration, "Fade");
}
Tween& Tween::ColorTo(Graphic* target, Color color, float duration) {
    const float to[4] = {color.r, color.g, color.b, color.a};
    return MakeProperty(Prop::GraphicColor, target, target, 0b1111, to, duration, "ColorTo");
}
Tween& Tween::PunchScale(GameObject* target, Vec3 punch, float duration, int vibrato, float elasticity) {
    Tween& t = Register(std::make_unique<PunchTween>(target, punch, duration, vibrato, elasticity));
    if (!target) {
        Log::Error("Tween: PunchScale on a null target; ignored");
        t.Kill();
    }
    return t;
}
Tween& Tween::Value(float from, float to, float duration, std::function<void(float)> set) {
    return Register(std::make_unique<ValueTween>(from, to, duration, std::move(set)));
}

int Tween::KillTweensOf(const void* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillTweensOf(target, complete) : 0;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetEase(Ease e) {
    ease_ = e;
    return *this;
}
// A negative count loops without end; 0 would leave LoopState nothing to play, so it counts as one
// loop.
Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}
Tween& Tween::OnComplete(Callback fn) {
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}
Tween& Tween::From(float v) { return From(Color{v, 0, 0, 0}); }
Tween& Tween::From(Vec2 v) { return From(Color{v.x, v.y, 0, 0}); }
Tween& Tween::From(Vec3 v) { return From(Color{v.x, v.y, v.z, 0}); }
Tween& Tween::From(Color v) {
    hasFrom_ = true;
    from_[0] = v.r;
    from_[1] = v.g;
    from_[2] = v.b;
    from_[3] = v.a;
    ApplyFrom();
    return *this;
}
Tween& Tween::SetLink(const Trackable& owner) {
    hasLink_ = true;
    linkAlive_ = owner.AliveToken();
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

// KillTweensOf compares the key as a bare address, so a Fade made on a Graphic is not found
// through its GameObject.
void Tween::SetTarget(const Trackable* target, const void* key) {
    hasTarget_ = true;
    targetAlive_ = target->AliveToken();
    targetKey_ = key;
}

bool Tween::Alive() const {
    return (!hasTarget_ || !targetAlive_.expired()) && (!hasLink_ || !linkAlive_.expired());
}

// A delay of 0.5 with three loops of 0.2 spans 1.1: the delay counts once, not per loop. For an
// endless tween a quarter of the largest double stands in, which leaves room to add a start time
// without overflow.
double Tween::TotalSpan() const {
    if (loops_ < 0 && duration_ > 0) return std::numeric_limits<double>::max() / 4;
    return delay_ + std::max(loops_, 1) * static_cast<double>(duration_);
}

// With a duration of 0.5 and three loops, p = 1.2 gives cycle 2 and frac 0.4, while p = 1.5 gives
// cycle 2, frac 1 and done. A duration of zero is done at once, which also keeps it out of the
// divisions below.
void Tween::LoopState(double p, int& cycle, float& frac, bool& done) const {
    done = false;
    if (duration_ <= 0 || (loops_ >= 0 && p >= loops_ * static_cast<double>(duration_) - kEps)) {
        cycle = duration_ <= 0 ? 0 : loops_ - 1;
        frac = 1;
        done = true;
        return;
    }
    // A position a hair short of a loop's end belongs to the next loop's start.
    double c = std::floor((p + kEps) / duration_);
    // An endless tween may run up more loops than an int holds, and casting such a double is
    // undefined.
    c = std::min(c, static_cast<double>(std::numeric_limits<int>::max() - 1));
    cycle = static_cast<int>(c);
    frac = static_cast<float>(std::clamp((p - c * duration_) / duration_, 0.0, 1.0));
}

// Returns whether there is more to play. A parent Sequence comes through here as well as Step, so
// pos is absolute and may go backwards.
bool Tween::GotoPosition(double pos) {
    if (Stopped()) return false;
    elapsed_ = pos;
    if (completed_) return false;
    double p = pos - delay_;
    if (p < -kEps) return true;
    // Restart leaves started_ set, so the start values are read once and reused by a replay.
    if (!started_) {
        started_ = true;
        Begin();
    }
    int cycle;
    float frac;
    bool done;
    LoopState(std::max(p, 0.0), cycle, frac, done);
    bool yoyo = loopType_ == LoopType::Yoyo;
    // With yoyo loops of 0.5, a step from 0.45 to 0.55 first applies 1, reports the loop end, then
    // applies 1 - 0.1 = 0.9. A step that leaps several loops finishes just the one being left, so
    // OnLoopEnd comes once per step, not once per loop.
    if (lastCycle_ >= 0 && cycle != lastCycle_) {
        // Finish the loop being left, so that nothing at its end is skipped.
        Apply(yoyo && (lastCycle_ & 1) ? 0.0f : 1.0f);
        if (Stopped()) return false;
        OnLoopEnd(yoyo && (cycle & 1));
    }
    lastCycle_ = cycle;
    Apply(yoyo && (cycle & 1) ? 1.0f - frac : frac);
    if (Stopped()) return false;
    if (done) {
        // Set before the callback, so that a Kill with complete from inside it does not run the
        // callback again.
        completed_ = true;
        if (onComplete_) {
            Callback fn = onComplete_;  // the callback may replace itself
            fn();
        }
        return false;
    }
    return true;
}

bool Tween::Stopped() {
    if (!killed_ && !Alive()) killed_ = true;
    return killed_;
}

bool Tween::Step(double dt) {
    if (killed_ || completed_ || paused_) return false;
    return GotoPosition(elapsed_ + dt);
}

// Completing goes through GotoPosition, so the final values are applied and OnComplete runs, even
// if the tween is paused. An endless tween is cut to the loop it is in: lastCycle_ 3 makes 4
// loops. killed_ is set last, since GotoPosition refuses a killed tween.
void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !completed_ && Alive()) {
        if (loops_ < 0) loops_ = std::max(lastCycle_, 0) + 1;  // end of the loop under way
        GotoPosition(TotalSpan());
    }
    killed_ = true;
}

// A killed tween stays dead. The clock goes back to 0, so the delay is waited out again. Rewind is
// kept for a tween that had begun, as one that had not has read no start values yet.
void Tween::Restart() {
    if (killed_) return;
    elapsed_ = 0;
    completed_ = false;
    paused_ = false;
    lastCycle_ = -1;
    if (started_ && Alive()) Rewind();
}

// ---------------------------------------------------------------------------------------
// TweenManager

TweenManager::TweenManager() : previous_(g_tweens) {
    g_tweens = this;
    Orphans().clear();
}

TweenManager::~TweenManager() {
    if (g_tweens == this) g_tweens = previous_;
}

TweenManager* TweenManager::Current() { return g_tweens; }

Tween& TweenManager::Add(std::unique_ptr<Tween> tween) {
    tween->manager_ = this;
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

std::unique_ptr<Tween> TweenManager::Release(Tween* tween) {
    // The slot is left null rather than erased, because Update may be walking the vector by index
    // when a callback builds a sequence; Compact clears it later.
    for (size_t i = tweens_.size(); i-- > 0;) {
        if (tweens_[i].get() == tween) {
            std::unique_ptr<Tween> out = std::move(tweens_[i]);
            out->manager_ = nullptr;
            return out;
        }
    }
    return nullptr;
}

void TweenManager::Update(float dt) {
    updating_ = true;
    // Tweens made by callbacks during this step are appended and start next frame.
    size_t n = tweens_.size();
    // Walked by index, as an Add from a callback may reallocate the vector; the tweens themselves
    // stay where they are.
    for (size_t i = 0; i < n; ++i)
        if (Tween* t = tweens_[i].get()) t->Step(dt);
    updating_ = false;
    Compact();
}

void TweenManager::Compact() {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || !t->IsActive(); });
}

void TweenManager::KillAll() {
    for (auto& t : tweens_)
        if (t) t->Kill();
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // The count is fixed first: completing a tween may run callbacks that add new ones for the
    // same target, and those live on. Children of a sequence have left tweens_ and are not found
    // here.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (!t || t->targetKey_ != target || !t->IsActive()) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

// A finished tween still counts when SetAutoKill(false) was called on it.
size_t TweenManager::Count() const {
    size_t n = 0;
    for (auto& t : tweens_)
        if (t && !t->killed_ && (!t->completed_ || !t->autoKill_)) ++n;
    return n;
}

bool TweenManager::AnyPlaying() const {
    for (auto& t : tweens_)
        if (t && t->IsPlaying()) return true;
    return false;
}

}  // namespace engine
