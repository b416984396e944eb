/*
 * Turns an elapsed fraction into eased progress and converts curves to and from their names.
 * Evaluate settles both ends itself and hands what lies between to the matching tweeny curve,
 * while both name functions scan the same table. No state is kept between calls.
 */
#include "platform/engine/Ease.h"

#include <tweeny/tweeny.h>

namespace engine {
namespace {

struct Entry {
    Ease ease;
    const char* name;
};
// A new curve needs a row here as well as a case in Evaluate: without the row ParseEase rejects
// its name and EaseName reports "Linear".
constexpr Entry kNames[] = {
    {Ease::Linear, "Linear"},       {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"}, {Ease::OutBounce, "OutBounce"},   {Ease::OutElastic, "OutElastic"},
};

// The curves themselves are tweeny's (Penner's equations), run over 0..1.
template <class E>
float Run(const E& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Past this point t lies strictly between 0 and 1; InQuad at 0.5, for example, gives 0.25.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return Run(E::linear, t);
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InBack: return Run(E::backIn, t);
        case Ease::OutBack: return Run(E::backOut, t);
        case Ease::InOutBack: return Run(E::backInOut, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::OutElastic: return Run(E::elasticOut, t);
    }
    // Reached only by a value that is no listed enumerator, which then moves linearly.
    return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
    // The match is exact and case-sensitive, so "insine" finds nothing.
    for (const Entry& e : kNames)
        if (name == e.name) return e.ease;
    return std::nullopt;
}

const char* EaseName(Ease ease) {
    for (const Entry& e : kNames)
        if (e.ease == ease) return e.name;
    return "Linear";
}

}  // namespace engine
