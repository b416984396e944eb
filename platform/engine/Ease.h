#pragma once
// Easing curves for tweens and animation keys: a map of elapsed fraction 0..1 to
// progress fraction (0 at the start, 1 at the end; back curves overshoot in between).
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    OutBounce,
    OutElastic,
};

// Progress at elapsed fraction t. Exactly 0 for t <= 0 and exactly 1 for t >= 1, so a
// tween always lands on its end value whatever the curve's rounding.
float Evaluate(Ease ease, float t);

// "Linear", "InSine", "OutQuad", ... (the enumerator's name); nullopt for anything else.
std::optional<Ease> ParseEase(std::string_view name);
const char* EaseName(Ease ease);

}  // namespace engine
