#pragma once
// A small sprite particle effect drawn as part of the UI: a burst of particles when
// played, optionally followed by a stream for `duration` seconds (or for ever when
// looping). Each particle flies from the effect's pivot in a random direction within
// `spread` degrees around `angle`, falls with `gravity`, and goes from its start size and
// colour to its end size and colour over its lifetime. Positions are in the effect's
// local space (canvas units), so the effect moves, scales and fades with its object;
// the colour of the component tints every particle.
//
// Template fields (all optional):
//   { "type": "ParticleEffect", "sprite": "star", "color": "#FFFFFF",
//     "burst": 12, "rate": 0, "duration": 1, "loop": false, "playOnEnable": false,
//     "lifetime": [0.5, 0.8], "speed": [200, 400], "angle": 90, "spread": 360,
//     "gravity": 600, "startSize": [20, 30], "endSize": 0,
//     "startColor": "#FFFFFFFF", "endColor": "#FFFFFF00", "maxParticles": 100, "seed": 0 }
// A range is [min, max] or one number. seed 0 draws from the engine's random source.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Texture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

class ParticleEffect : public FieldsT<ParticleEffect, Graphic> {
public:
    static constexpr const char* kTypeName = "ParticleEffect";

    struct Range {
        float min = 0, max = 0;
    };
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1, size = 1;
    };

    ParticleEffect() { raycastTarget = false; }

    std::shared_ptr<Sprite> sprite;  // null: plain squares
    int burst = 10;
    float rate = 0;  // particles per second after the burst
    float duration = 1;
    bool loop = false;
    bool playOnEnable = false;
    Range lifetime{1, 1};
    Range speed{100, 200};
    float angle = 90;    // degrees, counter-clockwise from +x
    float spread = 360;  // degrees
    float gravity = 0;   // canvas units per second squared, downwards
    Range startSize{20, 20};
    float endSize = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    int maxParticles = 100;
    uint32_t seed = 0;

    // A copy starts with no particles, as a fresh effect does.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("sprite", s.sprite...);
        v("burst", s.burst...);
        v("rate", s.rate...);
        v("duration", s.duration...);
        v("loop", s.loop...);
        v("playOnEnable", s.playOnEnable...);
        v("lifetime", s.lifetime...);
        v("speed", s.speed...);
        v("angle", s.angle...);
        v("spread", s.spread...);
        v("gravity", s.gravity...);
        v("startSize", s.startSize...);
        v("endSize", s.endSize...);
        v("startColor", s.startColor...);
        v("endColor", s.endColor...);
        v("maxParticles", s.maxParticles...);
        v("seed", s.seed...);
    }
    NF_LISTED_FIELDS(ParticleEffect);

    // Starts over: clears what is left, emits the burst, then streams.
    void Play();
    // Ends the emission; particles in flight live out their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    bool IsEmitting() const { return emitting_; }
    // Emitting or particles still in flight.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Moves the effect on by dt seconds (its Update does this with the frame's dt).
    void Simulate(float dt);

    void Draw(DrawList& out, const UIDrawContext& ctx) const override;
    bool ContainsLocal(Vec2) const override { return false; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Emit(int count);
    float Pick(Range r);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitTime_ = 0;    // seconds since the emission began
    float emitCredit_ = 0;  // fractional particles owed to the stream
    std::mt19937 rng_;
};

// One number, or [min, max] in either order.
template <>
struct FieldKind<ParticleEffect::Range> {
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name, ParticleEffect::Range& member);
    static std::string Describe(const ParticleEffect::Range& r);
};

}  // namespace engine
