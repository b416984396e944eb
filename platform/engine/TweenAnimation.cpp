/*
 * Builds one tween from loaded fields and keeps a reference to it for replay. The first Play makes
 * the tween and later ones restart it, so changed fields take effect only after Kill. Enabling the
 * object plays it when autoPlay is set, and disabling pauses it.
 */
#include "platform/engine/TweenAnimation.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

using nlohmann::json;

NF_LISTED_FIELDS_DEFINE_BUT_LOAD(TweenAnimation)

void TweenAnimation::Load(const json& f, PrefabContext& ctx) {
    LoadListedFields(f, ctx);
    // The numbers go to scratch because only ReadVec3's result is wanted here, to set hasFrom.
    if (auto it = f.find("from"); it != f.end()) {
        float scratch[3];
        hasFrom = ReadVec3(*it, scratch);
    }
    // A scale of [2, 3] becomes (2, 3, 1).
    if (kind == Kind::Scale && f.contains("to") && f["to"].is_array() && f["to"].size() == 2) to[2] = 1;
    if (kind == Kind::Scale && hasFrom && f["from"].is_array() && f["from"].size() == 2) from[2] = 1;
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
    // With nothing to fade, tween_ stays empty and the next Play tries again.
    if (!t) return;
    t->SetDelay(delay).SetEase(ease).SetLoops(loops, loopType).SetRelative(relative).SetAutoKill(false);
    // The object takes this value at once, even while a delay is still running.
    if (hasFrom) t->From(Vec3{from[0], from[1], from[2]});
    tween_ = t;
}

void TweenAnimation::Kill(bool complete) {
    if (Tween* t = tween_.Get()) t->Kill(complete);
    // A killed tween may live until the tween step ends; dropping it now makes an immediate Play
    // build a new one instead of restarting it.
    tween_.Reset();
}

void TweenAnimation::OnEnable() {
    if (autoPlay) Play();
}

void TweenAnimation::OnDisable() {
    // The tween stays held, so a later Play starts it over rather than resuming here.
    if (Tween* t = tween_.Get()) t->Pause();
}

}  // namespace engine
