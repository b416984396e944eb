#pragma once
// A tween described in a template, for motion that belongs to the layout rather than to
// code (a pointing hand that slides and repeats, a glow that pulses). It tweens its own
// object:
//   { "type": "TweenAnimation", "kind": "anchorPos", "to": [0, 120], "from": [0, 0],
//     "duration": 0.8, "delay": 0, "ease": "InOutSine", "loops": 1, "loopType": "Yoyo",
//     "relative": false, "autoPlay": true }
// Kinds: "anchorPos" ([x, y]), "localMove" and "move" ([x, y] or [x, y, z]), "scale"
// (a number or [x, y, z]), "size" ([x, y]), "rotate" (degrees), "fade" (alpha of the
// object's CanvasGroup, else of its Image/Text). "from" is optional (default: the value
// the object has when the tween starts). With autoPlay it plays whenever the object
// becomes active; deactivating the object kills it where it is.
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

namespace engine {

class TweenAnimation : public ComponentT<TweenAnimation> {
public:
    static constexpr const char* kTypeName = "TweenAnimation";
    enum class Kind { AnchorPos, LocalMove, Move, Scale, Size, Rotate, Fade };

    Kind kind = Kind::AnchorPos;
    float to[3] = {0, 0, 0};
    float from[3] = {0, 0, 0};
    bool hasFrom = false;
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool autoPlay = true;

    TweenAnimation() = default;
    TweenAnimation(const TweenAnimation& o);

    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;

    // Starts the tween, or starts it over when it runs.
    void Play();
    void Kill(bool complete = false);
    // Running, its delay included.
    bool IsPlaying() const { return tween_ && tween_->IsPlaying(); }
    Tween* tween() const { return tween_.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Tween> tween_;
};

}  // namespace engine
