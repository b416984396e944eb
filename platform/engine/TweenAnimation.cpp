#include "platform/engine/TweenAnimation.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {
namespace {

using nlohmann::json;

struct KindName {
    const char* name;
    TweenAnimation::Kind kind;
};
constexpr KindName kKinds[] = {
    {"anchorPos", TweenAnimation::Kind::AnchorPos}, {"localMove", TweenAnimation::Kind::LocalMove},
    {"move", TweenAnimation::Kind::Move},           {"scale", TweenAnimation::Kind::Scale},
    {"size", TweenAnimation::Kind::Size},           {"rotate", TweenAnimation::Kind::Rotate},
    {"fade", TweenAnimation::Kind::Fade},
};

// A number, or [x, y] / [x, y, z]. A single number fills every component (a uniform scale).
bool ReadValue(const json& v, float out[3]) {
    if (v.is_number()) {
        out[0] = out[1] = out[2] = v.get<float>();
        return true;
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    if (v.size() == 2) out[2] = 0;
    return true;
}

}  // namespace

TweenAnimation::TweenAnimation(const TweenAnimation& o)
    : ComponentT<TweenAnimation>(o),
      kind(o.kind),
      hasFrom(o.hasFrom),
      duration(o.duration),
      delay(o.delay),
      ease(o.ease),
      loops(o.loops),
      loopType(o.loopType),
      relative(o.relative),
      autoPlay(o.autoPlay) {
    std::copy(o.to, o.to + 3, to);
    std::copy(o.from, o.from + 3, from);
}

void TweenAnimation::Load(const json& f, PrefabContext& ctx) {
    if (auto it = f.find("kind"); it != f.end()) {
        bool known = false;
        for (const KindName& k : kKinds)
            if (*it == k.name) {
                kind = k.kind;
                known = true;
            }
        if (!known) ctx.Error("TweenAnimation: unknown kind " + it->dump());
    }
    if (auto it = f.find("to"); it != f.end() && !ReadValue(*it, to))
        ctx.Error("TweenAnimation: \"to\" is not a number or [x, y(, z)]");
    if (auto it = f.find("from"); it != f.end()) {
        hasFrom = ReadValue(*it, from);
        if (!hasFrom) ctx.Error("TweenAnimation: \"from\" is not a number or [x, y(, z)]");
    }
    if (kind == Kind::Scale && f.contains("to") && f["to"].is_array() && f["to"].size() == 2) to[2] = 1;
    if (kind == Kind::Scale && hasFrom && f["from"].is_array() && f["from"].size() == 2) from[2] = 1;
    auto number = [&](const char* key, auto& out) {
        if (auto it = f.find(key); it != f.end()) {
            if (it->is_number()) out = it->get<std::remove_reference_t<decltype(out)>>();
            else ctx.Error(std::string("TweenAnimation: \"") + key + "\" is not a number");
        }
    };
    auto flag = [&](const char* key, bool& out) {
        if (auto it = f.find(key); it != f.end()) {
            if (it->is_boolean()) out = it->get<bool>();
            else ctx.Error(std::string("TweenAnimation: \"") + key + "\" is not true/false");
        }
    };
    number("duration", duration);
    number("delay", delay);
    number("loops", loops);
    flag("relative", relative);
    flag("autoPlay", autoPlay);
    if (auto it = f.find("ease"); it != f.end()) {
        auto e = it->is_string() ? ParseEase(it->get<std::string>()) : std::nullopt;
        if (e) ease = *e;
        else ctx.Error("TweenAnimation: unknown ease " + it->dump());
    }
    if (auto it = f.find("loopType"); it != f.end()) {
        if (*it == "Yoyo") loopType = LoopType::Yoyo;
        else if (*it == "Restart") loopType = LoopType::Restart;
        else ctx.Error("TweenAnimation: loopType is \"Restart\" or \"Yoyo\", not " + it->dump());
    }
}

void TweenAnimation::Play() {
    // Kept after completing, so that playing again rewinds to the first start values.
    if (Tween* t = tween_.Get()) {
        t->Restart();
        return;
    }
    GameObject* g = gameObject();
    if (!g) return;
    Tween* t = nullptr;
    switch (kind) {
        case Kind::AnchorPos: t = &Tween::AnchorPos(g, {to[0], to[1]}, duration); break;
        case Kind::LocalMove: t = &Tween::LocalMove(g, {to[0], to[1], to[2]}, duration); break;
        case Kind::Move: t = &Tween::Move(g, {to[0], to[1], to[2]}, duration); break;
        case Kind::Scale: t = &Tween::Scale(g, Vec3{to[0], to[1], to[2]}, duration); break;
        case Kind::Size: t = &Tween::Size(g, {to[0], to[1]}, duration); break;
        case Kind::Rotate: t = &Tween::Rotate(g, to[0], duration); break;
        case Kind::Fade:
            if (auto* cg = g->GetComponent<CanvasGroup>()) t = &Tween::Fade(cg, to[0], duration);
            else if (auto* gr = g->GetComponent<Graphic>()) t = &Tween::Fade(gr, to[0], duration);
            else Log::Error("TweenAnimation on \"" + g->Path() + "\": nothing to fade (no CanvasGroup, Image or Text)");
            break;
    }
    if (!t) return;
    t->SetDelay(delay).SetEase(ease).SetLoops(loops, loopType).SetRelative(relative).SetAutoKill(false);
    if (hasFrom) t->From(Vec3{from[0], from[1], from[2]});
    tween_ = t;
}

void TweenAnimation::Kill(bool complete) {
    if (Tween* t = tween_.Get()) t->Kill(complete);
    tween_.Reset();
}

void TweenAnimation::OnEnable() {
    if (autoPlay) Play();
}

void TweenAnimation::OnDisable() {
    if (Tween* t = tween_.Get()) t->Pause();
}

}  // namespace engine
