#pragma once
// A keyframed animation in data: curves of one property of one object below the
// animated one, each a list of (time, value) keys. Clips are plain JSON:
//
//   { "length": 0.35, "loop": false,
//     "curves": [
//       { "path": "Panel", "prop": "scale", "ease": "OutQuad",
//         "keys": [[0, [0.6, 0.6]], [0.25, [1.05, 1.05]], [0.35, [1, 1]]] },
//       { "path": "", "prop": "alpha", "keys": [[0, 0], [0.2, 1]] },
//       { "path": "Panel/Light", "prop": "active", "keys": [[0, false], [0.1, true]] } ] }
//
// "path" walks direct children from the animated object ("" is the object itself).
// Properties: "pos" (anchored position, [x, y]), "scale" ([x, y] or [x, y, z]; z is 1
// when left out), "size" (size delta, [x, y]), "rot" (rotation about z, degrees),
// "alpha" (the object's CanvasGroup when it has one, else its Image/Text colour),
// "active" (true/false; holds each key's value until the next key). Values between
// keys follow the curve's ease (Linear when not given); before the first key the first
// value holds, after the last the last. "length" defaults to the last key's time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Ease.h"

namespace engine {

enum class AnimProperty { Position, Scale, Size, Rotation, Alpha, Active };

struct AnimationCurve {
    struct Key {
        float time = 0;
        float v[3] = {0, 0, 0};
    };
    std::string path;
    AnimProperty property = AnimProperty::Position;
    Ease ease = Ease::Linear;
    std::vector<Key> keys;  // by time

    // Value at `time` into out[0..2].
    void Evaluate(float time, float out[3]) const;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;

    // A clip from its JSON. Faulty curves are logged (naming `where`) and left out; null
    // when the value is not a clip at all.
    static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& j, const std::string& name,
                                                         const std::string& where);
    // A clip resource ("Anim/DialogOpen"), parsed on first use and shared; null (and a
    // logged error naming the path) when missing or malformed.
    static std::shared_ptr<const AnimationClip> Load(std::string_view resourcePath);
    static void ClearCache();

    // Where a time in the clip falls: wrapped for looping clips, clamped otherwise.
    float LocalTime(float time) const;
};

}  // namespace engine
