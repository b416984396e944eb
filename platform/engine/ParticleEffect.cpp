/*
 * Runs a particle effect on the CPU and draws it as one quad per particle. Play seeds the
 * generator, clears old particles and emits the burst; each Update then passes the frame time to
 * Simulate, which moves, expires and emits. Draw only reads that state, working out size and
 * colour from each particle's age.
 */
#include "platform/engine/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/DrawList.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Sprites.h"

namespace engine {

using nlohmann::json;

void FieldKind<ParticleEffect::Range>::Load(const json& j, PrefabContext& ctx, const char* name,
                                            ParticleEffect::Range& member) {
    // A single number makes both ends equal, and a reversed pair is swapped so that min <= max.
    // Other input reports an error and leaves the member as it was.
    if (j.is_number()) {
        member.min = member.max = j.get<float>();
    } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        member.min = j[0].get<float>();
        member.max = j[1].get<float>();
        if (member.max < member.min) std::swap(member.min, member.max);
    } else {
        ctx.Error(std::string("\"") + name + "\" is not a number or [min, max]");
    }
}

std::string FieldKind<ParticleEffect::Range>::Describe(const ParticleEffect::Range& r) {
    return json::array({r.min, r.max}).dump();
}

NF_LISTED_FIELDS_DEFINE_BUT_LOAD(ParticleEffect)

void ParticleEffect::Load(const json& f, PrefabContext& ctx) {
    LoadListedFields(f, ctx);
    burst = std::max(0, burst);
    maxParticles = std::max(0, maxParticles);
}

float ParticleEffect::Pick(Range r) {
    // A range without width returns min without drawing from the generator, so widening a range
    // also shifts the later values of a seeded effect.
    if (r.max <= r.min) return r.min;
    return std::uniform_real_distribution<float>(r.min, r.max)(rng_);
}

void ParticleEffect::Play() {
    // A nonzero seed makes the particles repeat for the same settings and time steps.
    rng_.seed(seed != 0 ? seed : static_cast<uint32_t>(Random::engine()()));
    particles_.clear();
    emitting_ = true;
    emitTime_ = 0;
    emitCredit_ = 0;
    Emit(burst);
    // Without a stream there is nothing more to emit.
    if (rate <= 0 && !loop) emitting_ = false;
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::Emit(int count) {
    // At the cap, new particles are skipped rather than replacing old ones.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // Centres the spread on angle: 90 with spread 60 gives 60 to 120 degrees.
        float dir = (angle + (Pick({0, 1}) - 0.5f) * spread) * 3.14159265f / 180.0f;
        float v = Pick(speed);
        p.vel = {std::cos(dir) * v, std::sin(dir) * v};
        // The floor keeps life above zero, because Draw divides by it.
        p.life = std::max(1e-3f, Pick(lifetime));
        p.size = Pick(startSize);
        particles_.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    // Existing particles move before new ones are emitted, so newcomers start this step at the
    // pivot with age 0.
    for (Particle& p : particles_) {
        p.age += dt;
        p.vel.y -= gravity * dt;
        p.pos += p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_) return;
    emitTime_ += dt;
    if (rate > 0) {
        // Carries fractions between frames: at rate 25 and dt 0.016 each frame adds 0.4, so the
        // third reaches 1.2, emits one and keeps 0.2.
        emitCredit_ += rate * dt;
        int n = static_cast<int>(emitCredit_);
        emitCredit_ -= static_cast<float>(n);
        Emit(n);
    }
    if (emitTime_ >= duration) {
        if (loop && duration > 0) {
            // Keeps the overshoot so the loop stays in time: 1.05 with duration 1 continues from
            // 0.05.
            emitTime_ = std::fmod(emitTime_, duration);
            Emit(burst);
        } else {
            emitting_ = false;
        }
    }
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::Update() { Simulate(Time::deltaTime()); }

void ParticleEffect::Draw(DrawList& out, const UIDrawContext& ctx) const {
    Color tint = Tinted(color_, tint_);
    tint.a *= ctx.alpha;
    if (tint.a <= 0 || particles_.empty()) return;
    Rect uv{0, 0, 1, 1};
    if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
        float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
        // Turns the sprite's pixel rectangle into texture fractions: x 64 in a 256-wide texture
        // becomes 0.25.
        uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
    }
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height},
                         {uv.x + uv.width, uv.y}};
    for (const Particle& p : particles_) {
        float t = Clamp01(p.age / p.life);
        Color c = Tinted(Color::Lerp(startColor, endColor, t), tint);
        if (c.a <= 0) continue;
        // Half the current side length: from size 20 to 0 at t 0.5, the side is 10 and h is 5.
        float h = (p.size + (endSize - p.size) * t) / 2;
        if (h <= 0) continue;
        DrawCommand cmd;
        cmd.kind = DrawCommand::Quad;
        const Vec2 local[4] = {{p.pos.x - h, p.pos.y - h}, {p.pos.x - h, p.pos.y + h},
                               {p.pos.x + h, p.pos.y + h}, {p.pos.x + h, p.pos.y - h}};
        for (int i = 0; i < 4; ++i) {
            cmd.corners[i] = ctx.localToScreen.Apply(local[i]);
            cmd.uv[i] = uvs[i];
        }
        if (sprite) cmd.texture = sprite->texture;
        cmd.color = c;
        out.commands.push_back(std::move(cmd));
    }
}

}  // namespace engine
