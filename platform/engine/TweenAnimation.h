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
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

namespace engine {

class TweenAnimation : public FieldsT<TweenAnimation> {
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

    // A "from" in the template sets hasFrom; a copy takes both. A scale given as [x, y] has z 1.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("kind", s.kind...);
        v("to", s.to...);
        v("from", s.from...);
        v("hasFrom", s.hasFrom...);
        v("duration", s.duration...);
        v("delay", s.delay...);
        v("loops", s.loops...);
        v("relative", s.relative...);
        v("autoPlay", s.autoPlay...);
        v("ease", s.ease...);
        v("loopType", s.loopType...);
    }

    TweenAnimation() = default;
    NF_LISTED_FIELDS(TweenAnimation);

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

template <>
struct EnumNames<TweenAnimation::Kind> {
    static constexpr std::pair<const char*, TweenAnimation::Kind> kNames[] = {
        {"anchorPos", TweenAnimation::Kind::AnchorPos}, {"localMove", TweenAnimation::Kind::LocalMove},
        {"move", TweenAnimation::Kind::Move},           {"scale", TweenAnimation::Kind::Scale},
        {"size", TweenAnimation::Kind::Size},           {"rotate", TweenAnimation::Kind::Rotate},
        {"fade", TweenAnimation::Kind::Fade}};
};
template <>
struct EnumNames<LoopType> {
    static constexpr std::pair<const char*, LoopType> kNames[] = {{"Restart", LoopType::Restart},
                                                                  {"Yoyo", LoopType::Yoyo}};
};
// An easing curve by its name ("InOutSine").
template <>
struct FieldKind<Ease> {
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name, Ease& member) {
        auto e = j.is_string() ? ParseEase(j.get<std::string>()) : std::nullopt;
        if (e) member = *e;
        else ctx.Error(std::string("unknown ") + name + " " + j.dump());
    }
    static std::string Describe(const Ease& e) { return EaseName(e); }
};

}  // namespace engine
