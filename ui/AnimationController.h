#pragma once
// Short effects over the board (points, combos, strikes, the no-space notice, collected
// items, the new-best banner and trophy), shown on the floating canvas and taken back to
// the object pool after a fixed time. Knows whether any effect is still running.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "rules/RoundEffects.h"
#include "ui/Singleton.h"

class AnimationController : public engine::FieldsT<AnimationController, Singleton<AnimationController>>,
                            public RoundEffects {
public:
    static constexpr const char* kTypeName = "AnimationController";

    std::function<void()> afterFinishAnimCallBack;
    std::vector<engine::Ref<engine::GameObject>> animGos;
    bool isAnimPlaying = false;

    // Pool keys and how long each effect shows.
    static constexpr const char* kScoreKey = "ItemEfSocre";
    static constexpr const char* kComboKey = "ItemEfCombo";
    static constexpr const char* kGoodKey = "ItemEfGood";
    static constexpr const char* kNoSpaceKey = "NoSpace";
    static constexpr const char* kCollectKey = "Anim_Collect";
    static constexpr float kScoreTime = 1.5f, kComboTime = 2, kGoodTime = 1.5f, kNoSpaceTime = 3,
                           kCollectTime = 1.6f, kNewBestTime = 4, kTrophyShowTime = 1, kTrophyLifeTime = 3;

    // Nothing comes from a template: a copy starts with no effects and no canvas.
    template <class V, class... S>
    static void Fields(V&&, S&...) {}

    AnimationController() = default;
    NF_LISTED_FIELDS(AnimationController);

    // The canvas that receives the effects (UIControl's floating canvas). When none was set,
    // the scene object "FloatCanvas" is used.
    void SetFloatCanvas(engine::GameObject* canvas) { floatCanvas_ = canvas; }
    engine::GameObject* FloatCanvas() const;

    void AddAnimToList(engine::GameObject* anim, float time);
    bool IsAnimsInPlaying() const override;

    void PlayScoreAnim(engine::Vec3 position, int score) override;
    void PlayComBoAnim(int score, int comboCount) override;
    void PlayStrikeAnim(engine::Vec3 position, int score) override;
    void PlayNoSpaceAnim() override;
    engine::GameObject* PlayCollectAnim(engine::Vec3 fromPosition, engine::Vec3 toPosition);
    void FlyCollectedItem(engine::Vec3 from, engine::Vec3 to, std::function<void()> arrived) override;
    engine::GameObject* PlayNewBestAnim(engine::GameObject* parent) override;
    // Null for trophyId < 0 (no new rank reached): nothing is shown.
    engine::GameObject* PlayGetTrophyAnim(engine::GameObject* parent, int trophyId);

private:
    // A free pooled copy of the effect (made from "Prefabs/" + resource when none is free),
    // under the floating canvas with scale one.
    engine::GameObject* TakeEffect(const char* key, const char* resource);
    static void SetLabel(engine::GameObject* effect, const char* child, const std::string& text);
    engine::Routine CollectLater(engine::Ref<engine::GameObject> anim, float time);

    engine::Ref<engine::GameObject> floatCanvas_;
};
