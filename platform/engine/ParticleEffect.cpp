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
namespace {

using nlohmann::json;

bool ReadRange(const json& v, ParticleEffect::Range& out) {
    if (v.is_number()) {
        out.min = out.max = v.get<float>();
        return true;
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out.min = v[0].get<float>();
    out.max = v[1].get<float>();
    if (out.max < out.min) std::swap(out.min, out.max);
    return true;
}

}  // namespace

void ParticleEffect::Load(const json& f, PrefabContext& ctx) {
    LoadGraphic(f, ctx);
    if (auto it = f.find("sprite"); it != f.end() && it->is_string() && !it->get<std::string>().empty()) {
        sprite = Sprites::Get(it->get<std::string>());
        if (!sprite) ctx.Error("ParticleEffect: no sprite \"" + it->get<std::string>() + "\"; plain squares");
    }
    auto number = [&](const char* key, auto& out) {
        auto it = f.find(key);
        if (it == f.end()) return;
        if (it->is_number()) out = it->get<std::remove_reference_t<decltype(out)>>();
        else ctx.Error(std::string("ParticleEffect: \"") + key + "\" is not a number");
    };
    auto flag = [&](const char* key, bool& out) {
        if (auto it = f.find(key); it != f.end()) {
            if (it->is_boolean()) out = it->get<bool>();
            else ctx.Error(std::string("ParticleEffect: \"") + key + "\" is not true/false");
        }
    };
    auto range = [&](const char* key, Range& out) {
        if (auto it = f.find(key); it != f.end() && !ReadRange(*it, out))
            ctx.Error(std::string("ParticleEffect: \"") + key + "\" is not a number or [min, max]");
    };
    auto colour = [&](const char* key, Color& out) {
        if (auto it = f.find(key); it != f.end())
            if (!it->is_string() || !Color::FromHtml(it->get<std::string>().c_str(), out))
                ctx.Error(std::string("ParticleEffect: bad colour ") + it->dump());
    };
    number("burst", burst);
    number("rate", rate);
    number("duration", duration);
    number("angle", angle);
    number("spread", spread);
    number("gravity", gravity);
    number("endSize", endSize);
    number("maxParticles", maxParticles);
    number("seed", seed);
    flag("loop", loop);
    flag("playOnEnable", playOnEnable);
    range("lifetime", lifetime);
    range("speed", speed);
    range("startSize", startSize);
    colour("startColor", startColor);
    colour("endColor", endColor);
    burst = std::max(0, burst);
    maxParticles = std::max(0, maxParticles);
}

float ParticleEffect::Pick(Range r) {
    if (r.max <= r.min) return r.min;
    return std::uniform_real_distribution<float>(r.min, r.max)(rng_);
}

void ParticleEffect::Play() {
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
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        float dir = (angle + (Pick({0, 1}) - 0.5f) * spread) * 3.14159265f / 180.0f;
        float v = Pick(speed);
        p.vel = {std::cos(dir) * v, std::sin(dir) * v};
        p.life = std::max(1e-3f, Pick(lifetime));
        p.size = Pick(startSize);
        particles_.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.vel.y -= gravity * dt;
        p.pos += p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_) return;
    emitTime_ += dt;
    if (rate > 0) {
        emitCredit_ += rate * dt;
        int n = static_cast<int>(emitCredit_);
        emitCredit_ -= static_cast<float>(n);
        Emit(n);
    }
    if (emitTime_ >= duration) {
        if (loop && duration > 0) {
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
        uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
    }
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height},
                         {uv.x + uv.width, uv.y}};
    for (const Particle& p : particles_) {
        float t = Clamp01(p.age / p.life);
        Color c = Tinted(Color::Lerp(startColor, endColor, t), tint);
        if (c.a <= 0) continue;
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
