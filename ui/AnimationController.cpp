/*
 * Shows short-lived effects and tracks which are still running. Board effects are borrowed through
 * TakeEffect, placed and labelled; the new-best banner and the trophy are built from prefabs under
 * a parent the caller gives. Either way the object goes to AddAnimToList, which enters it in
 * animGos and starts CollectLater to hand it to the pool and drop the entry when its time is up.
 * IsAnimsInPlaying reads that list, so an effect that skipped AddAnimToList would go unnoticed.
 */
#include "ui/AnimationController.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprites.h"
#include "platform/engine/ui/Text.h"
#include "progress/PlayerManager.h"
#include "ui/GameObjectPool.h"
#include "ui/TransformHelper.h"
#include "ui/UISpritePool.h"

using engine::GameObject;


// Without a set canvas the scene is searched again at each call, since the result is not stored.
// Null means neither was found, so callers check for it.
GameObject* AnimationController::FloatCanvas() const {
    if (GameObject* c = floatCanvas_.Get()) return c;
    if (engine::Scene* s = engine::Scene::Current()) return s->Find("FloatCanvas");
    return nullptr;
}

bool AnimationController::IsAnimsInPlaying() const {
    // Entries whose object is gone test false, so a leftover reference does not count as running.
    return std::any_of(animGos.begin(), animGos.end(), [](const engine::Ref<GameObject>& g) { return g; });
}

void AnimationController::AddAnimToList(GameObject* anim, float time) {
    if (!anim) return;
    isAnimPlaying = true;
    animGos.emplace_back(anim);
    StartRoutine(CollectLater(anim, time));
}

// The parameters are taken by value because the routine outlives the call that starts it. The
// reference is tested again after the wait, as the object may have been destroyed meanwhile.
engine::Routine AnimationController::CollectLater(engine::Ref<GameObject> anim, float time) {
    co_await engine::WaitSeconds(time);
    if (GameObject* g = anim.Get()) GameObjectPool::Instance()->CollectObject(g);
    // The sweep below clears only dead references, so the entry of an object that still exists is
    // removed here. One entry goes per routine, matching the one AddAnimToList added.
    auto it = std::find_if(animGos.begin(), animGos.end(), [&](const engine::Ref<GameObject>& r) { return r == anim; });
    if (it != animGos.end()) animGos.erase(it);
    std::erase_if(animGos, [](const engine::Ref<GameObject>& r) { return !r; });
}

GameObject* AnimationController::TakeEffect(const char* key, const char* resource) {
    GameObjectPool* pool = GameObjectPool::Instance();
    GameObject* go = pool->FindUseable(key) ? pool->CreateObject(key, nullptr)
                                            : pool->CreateObject(key, engine::Prefabs::Get(resource));
    if (!go) return nullptr;
    if (GameObject* canvas = FloatCanvas()) go->SetParent(canvas, false);
    else engine::Log::Error(std::string("AnimationController: no floating canvas for \"") + resource + "\"");
    // A reused collect effect was left at scale 0 by its last tween and would stay invisible
    // without this reset.
    go->transform().localScale = {1, 1, 1};
    return go;
}

void AnimationController::SetLabel(GameObject* effect, const char* child, const std::string& text) {
    if (auto* label = TransformHelper::FindChild<engine::Text>(effect, child)) label->text = text;
    else engine::Log::Error("Effect \"" + effect->name + "\" has no label \"" + child + "\"");
}

void AnimationController::PlayScoreAnim(engine::Vec3 position, int score) {
    GameObject* go = TakeEffect(kScoreKey, "ItemEfScore");
    if (!go) return;
    go->transform().SetPosition(position);
    SetLabel(go, "TextScore", "+" + std::to_string(score));
    AddAnimToList(go, kScoreTime);
}

void AnimationController::PlayComBoAnim(int score, int comboCount) {
    GameObject* go = TakeEffect(kComboKey, "ItemEfCombo");
    if (!go) return;
    go->transform().SetLocalPosition({0, 0, 0});
    SetLabel(go, "TextNumber", "x" + std::to_string(comboCount));
    SetLabel(go, "TextScore", "+" + std::to_string(score));
    AddAnimToList(go, kComboTime);
}

void AnimationController::PlayStrikeAnim(engine::Vec3 position, int score) {
    GameObject* go = TakeEffect(kGoodKey, "ItemEfGood");
    if (!go) return;
    go->transform().SetPosition(position);
    SetLabel(go, "TextScore", "+" + std::to_string(score));
    AddAnimToList(go, kGoodTime);
}

void AnimationController::PlayNoSpaceAnim() {
    GameObject* go = TakeEffect(kNoSpaceKey, "ItemNoMoveTip");
    if (!go) return;
    if (GameObject* canvas = FloatCanvas()) go->transform().anchoredPosition = canvas->transform().position().xy();
    AddAnimToList(go, kNoSpaceTime);
}

// Storing the callback after the flight has started works because the sequence reads the field
// only on arrival.
void AnimationController::FlyCollectedItem(engine::Vec3 from, engine::Vec3 to, std::function<void()> arrived) {
    PlayCollectAnim(from, to);
    afterFinishAnimCallBack = std::move(arrived);
}

GameObject* AnimationController::PlayCollectAnim(engine::Vec3 fromPosition, engine::Vec3 toPosition) {
    GameObject* go = TakeEffect(kCollectKey, "Anim_Collect");
    if (!go) return nullptr;
    go->transform().SetPosition(fromPosition);
    // A pooled object may still carry tweens from its last flight, which would fight the new ones
    // over scale and position.
    engine::Tween::KillTweensOf(go);
    engine::Ref<AnimationController> self = this;
    engine::Sequence& s = engine::Sequence::Create();
    // Counting delays, the growth ends at 0.4 s, the move and shrink at 0.4 + 0.25 + 0.3 = 0.95 s,
    // where the callback fires, and the shrink to nothing at 1.2 s. That total must stay below
    // kCollectTime (1.6 s), or the object goes back to the pool in mid-flight.
    s.Append(engine::Tween::Scale(go, 1.5f, 0.4f).SetEase(engine::Ease::InSine))
        .Append(engine::Tween::Move(go, toPosition, 0.3f).SetDelay(0.25f).SetEase(engine::Ease::InOutSine))
        .Join(engine::Tween::Scale(go, 0.8f, 0.3f).SetDelay(0.25f).SetEase(engine::Ease::InOutSine))
        .AppendCallback([self] {
            if (AnimationController* c = self.Get(); c && c->afterFinishAnimCallBack) c->afterFinishAnimCallBack();
        })
        .Append(engine::Tween::Scale(go, 0.0f, 0.2f).SetDelay(0.05f).SetEase(engine::Ease::InOutSine));
    s.SetLink(*go);
    AddAnimToList(go, kCollectTime);
    return go;
}

GameObject* AnimationController::PlayNewBestAnim(GameObject* parent) {
    GameObject* go = engine::Prefabs::Instantiate("ItemEfNewBest", parent);
    if (!go) return nullptr;
    AddAnimToList(go, kNewBestTime);
    return go;
}

GameObject* AnimationController::PlayGetTrophyAnim(GameObject* parent, int trophyId) {
    if (trophyId < 0) {
        engine::Log::Info("PlayGetTrophyAnim: no new trophy rank, nothing to show");
        return nullptr;
    }
    const GameObject* tpl = engine::Prefabs::Get("NewBest");
    if (!tpl || !parent) return nullptr;
    // Made inactive, so that its own animation starts only with the right trophy in place.
    auto copy = GameObject::CloneDetached(*tpl);
    copy->SetActive(false);
    GameObject* go = parent->Adopt(std::move(copy));
    std::string spriteName = PlayerManager::Instance().GetRankTrophyName(trophyId);
    // A prefab without children takes the same error path as one without the image; the copy is
    // still shown.
    engine::Image* img = go->GetChild(0) ? TransformHelper::FindChild<engine::Image>(go->GetChild(0), "trophy002") : nullptr;
    if (img) {
        img->sprite = UISpritePool::Instance().SpriteOrLoad(spriteName);
    } else {
        engine::Log::Error("Prefabs/NewBest has no image \"trophy002\" under its first child");
    }
    go->SetActive(true);
    // Two timers start here: after 1 s the object is handed to the pool and leaves the list, and
    // after 3 s it is destroyed if it still exists.
    AddAnimToList(go, kTrophyShowTime);
    engine::Ref<GameObject> target = go;
    if (engine::RoutineScheduler* s = engine::RoutineScheduler::Current())
        s->RunAfter(kTrophyLifeTime, [target] {
            if (GameObject* g = target.Get()) GameObject::Destroy(g);
        });
    return go;
}

NF_LISTED_FIELDS_DEFINE(AnimationController)
