/*
 * Turns JSON into shared keyframe clips and works out their values at a given time. Load checks a
 * process-wide cache, parses the text on a miss and passes the JSON to FromJson, which reads
 * curves through ReadCurve and ReadValue and settles the clip's length. For playback, LocalTime
 * maps a running time into the clip and a curve's Evaluate turns that into three floats. Evaluate
 * relies on the keys being sorted by time, which ReadCurve sees to.
 */
#include "platform/engine/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

using nlohmann::json;

// `dims` is the largest number of components a value may have; 1 means a bare number instead of an
// array. "active" is read as a boolean before `dims` is looked at.
struct PropName {
    const char* name;
    AnimProperty prop;
    int dims;
};
constexpr PropName kProps[] = {
    {"pos", AnimProperty::Position, 2}, {"scale", AnimProperty::Scale, 3}, {"size", AnimProperty::Size, 2},
    {"rot", AnimProperty::Rotation, 1}, {"alpha", AnimProperty::Alpha, 1}, {"active", AnimProperty::Active, 1},
};

// Writes only the components the value has, so the others keep the zeros that a new Key starts
// with.
bool ReadValue(const json& v, const PropName& p, float out[3]) {
    if (p.prop == AnimProperty::Active) {
        if (!v.is_boolean()) return false;
        out[0] = v.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    if (p.dims == 1) {
        if (!v.is_number()) return false;
        out[0] = v.get<float>();
        return true;
    }
    // With `dims` 2 exactly two numbers fit; with 3, either two or three do.
    if (!v.is_array() || v.size() < 2 || v.size() > static_cast<size_t>(p.dims)) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    // Without this, z would keep its initial 0 and a two-number scale would flatten the object in
    // z.
    if (p.prop == AnimProperty::Scale && v.size() == 2) out[2] = 1;
    return true;
}

// One curve; false (with the reason in `why`) when it cannot be used.
bool ReadCurve(const json& c, AnimationCurve& out, std::string& why) {
    if (!c.is_object()) return (why = "a curve is not an object", false);
    if (auto it = c.find("path"); it != c.end()) {
        if (!it->is_string()) return (why = "\"path\" is not text", false);
        out.path = it->get<std::string>();
    }
    auto prop = c.find("prop");
    if (prop == c.end() || !prop->is_string()) return (why = "a curve has no \"prop\"", false);
    const PropName* p = nullptr;
    for (const PropName& n : kProps)
        if (*prop == n.name) p = &n;
    if (!p) return (why = "unknown property \"" + prop->get<std::string>() + "\"", false);
    out.property = p->prop;
    // An ease that is not text ends in the same error as an unknown name, and the whole curve is
    // refused.
    if (auto it = c.find("ease"); it != c.end()) {
        auto e = it->is_string() ? ParseEase(it->get<std::string>()) : std::nullopt;
        if (!e) return (why = "unknown ease " + it->dump(), false);
        out.ease = *e;
    }
    auto keys = c.find("keys");
    if (keys == c.end() || !keys->is_array() || keys->empty()) return (why = "a curve has no keys", false);
    for (const json& k : *keys) {
        AnimationCurve::Key key;
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ReadValue(k[1], *p, key.v))
            return (why = "key " + k.dump() + " does not fit \"" + p->name + "\"", false);
        // A negative time is moved to 0, so keys at -1 and 0 end up sharing time 0.
        key.time = std::max(0.0f, k[0].get<float>());
        out.keys.push_back(key);
    }
    // Keys with the same time keep their listed order, which allows a jump: with keys at 0, 0.5,
    // 0.5 and 1, Evaluate heads for the second key just before 0.5 and starts from the third at
    // 0.5.
    std::stable_sort(out.keys.begin(), out.keys.end(),
                     [](const AnimationCurve::Key& a, const AnimationCurve::Key& b) { return a.time < b.time; });
    return true;
}

// The transparent std::less<> lets Load search with a string_view without building a string first.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
    return cache;
}

}  // namespace

// Finds the first key later than `time` and blends from the one before it. With keys 0 at time 0
// and 1 at time 0.2, time 0.05 stops at i = 1 and gives a fraction of 0.25, which the ease then
// shapes.
void AnimationCurve::Evaluate(float time, float out[3]) const {
    out[0] = out[1] = out[2] = 0;
    if (keys.empty()) return;
    // Keys are few (a handful per curve); a walk beats a search.
    size_t i = 0;
    while (i < keys.size() && keys[i].time <= time) ++i;
    if (i == 0 || i == keys.size()) {
        const Key& k = i == 0 ? keys.front() : keys.back();
        std::copy(k.v, k.v + 3, out);
        return;
    }
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // A flag cannot be blended, so the earlier key's value holds until the next key is reached.
    if (property == AnimProperty::Active) {
        std::copy(a.v, a.v + 3, out);
        return;
    }
    float span = b.time - a.time;
    float t = span > 0 ? engine::Evaluate(ease, (time - a.time) / span) : 1.0f;
    for (int d = 0; d < 3; ++d) out[d] = a.v[d] + (b.v[d] - a.v[d]) * t;
}

// std::fmod keeps the sign of the time, hence the correction: with length 2, -0.5 becomes 1.5. A
// looping clip at exactly its length is back at 0, while a non-looping one stays at the end.
float AnimationClip::LocalTime(float time) const {
    if (length <= 0) return 0;
    if (loop) {
        float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const json& j, const std::string& name,
                                                              const std::string& where) {
    if (!j.is_object()) {
        Log::Error("Animation clip \"" + name + "\" in " + where + " is not an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (auto it = j.find("loop"); it != j.end() && it->is_boolean()) clip->loop = it->get<bool>();
    float lastKey = 0;
    if (auto curves = j.find("curves"); curves != j.end()) {
        if (!curves->is_array()) {
            Log::Error("Animation clip \"" + name + "\" in " + where + ": \"curves\" is not a list");
        } else {
            for (const json& c : *curves) {
                AnimationCurve curve;
                std::string why;
                if (!ReadCurve(c, curve, why)) {
                    Log::Error("Animation clip \"" + name + "\" in " + where + ": " + why + "; curve left out");
                    continue;
                }
                lastKey = std::max(lastKey, curve.keys.back().time);
                clip->curves.push_back(std::move(curve));
            }
        }
    }
    // The last key is the fallback, and a valid "length" replaces it. A longer length holds the
    // final values for the rest; a shorter one cuts off the keys behind it.
    clip->length = lastKey;
    if (auto it = j.find("length"); it != j.end()) {
        if (it->is_number() && it->get<float>() >= 0) clip->length = it->get<float>();
        else Log::Error("Animation clip \"" + name + "\" in " + where + ": bad \"length\"; using the last key");
    }
    return clip;
}

// A stored null counts as a hit, so a path that failed is not read again until ClearCache.
std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::string path(resourcePath);
    std::shared_ptr<const AnimationClip> clip;
    if (auto text = Resources::LoadText(path)) {
        json j = json::parse(*text, nullptr, false);
        if (j.is_discarded()) Log::Error("Animation clip \"" + path + "\" is not valid JSON");
        else clip = FromJson(j, path, "\"" + path + "\"");
    }
    cache[path] = clip;  // a failure is remembered too, so it is reported once
    return clip;
}

void AnimationClip::ClearCache() { Cache().clear(); }

}  // namespace engine
