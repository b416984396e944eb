/*
 * Plays clips on an object tree through a small state machine. Parser turns JSON into a
 * Controller, which is only read afterwards and can be shared, while each Animator keeps its own
 * current states, times and bool values in `layers_` and `params_`. Reset rebuilds those from the
 * controller and has to follow a change of it, because `layers_` is indexed in step with the
 * controller's layers. Advance moves the clocks, follows transitions and ends in Sample, which
 * finds each curve's target through Bind and writes the values to it.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {
namespace {

using nlohmann::json;

std::map<std::string, std::shared_ptr<const Animator::Controller>, std::less<>>& ControllerCache() {
    static std::map<std::string, std::shared_ptr<const Animator::Controller>, std::less<>> cache;
    return cache;
}

// CurrentState returns a reference, so its "no state" answer needs a string that outlives the
// call.
const std::string kNoState;

// Holds what is needed while one definition is read. `clips` collects both declared clips and
// those fetched by name, so states that use the same name share one clip.
struct Parser {
    std::string where;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;

    void Error(const std::string& text) const { Log::Error("Animator in " + where + ": " + text); }

    void ReadClips(const json& def) {
        auto it = def.find("clips");
        if (it == def.end()) return;
        if (!it->is_object()) return Error("\"clips\" is not an object");
        for (auto& [name, value] : it->items()) {
            std::shared_ptr<const AnimationClip> clip;
            if (value.is_string()) clip = AnimationClip::Load(value.get<std::string>());
            else clip = AnimationClip::FromJson(value, name, where);
            if (!clip) Error("clip \"" + name + "\" could not be loaded");
            // A failed clip is stored as null too, so a state that names it gets that null from
            // Clip instead of a lookup under "Anim/".
            clips[name] = clip;
        }
    }

    // Declared clips win over resources of the same name. A null result is kept as well, so each
    // name is looked up once per definition.
    std::shared_ptr<const AnimationClip> Clip(const std::string& name) {
        if (auto it = clips.find(name); it != clips.end()) return it->second;
        auto clip = AnimationClip::Load("Anim/" + name);
        clips[name] = clip;
        return clip;
    }

    // Accepts a clip name, an object or null. The state is added even when its clip is missing, so
    // the default, transitions and Play can still refer to it by name.
    void ReadState(const std::string& name, const json& v, Animator::Layer& layer) {
        Animator::State s;
        s.name = name;
        std::string clipName;
        if (v.is_string()) {
            clipName = v.get<std::string>();
        } else if (v.is_object()) {
            if (auto c = v.find("clip"); c != v.end() && c->is_string()) clipName = c->get<std::string>();
            if (auto sp = v.find("speed"); sp != v.end()) {
                if (sp->is_number()) s.speed = sp->get<float>();
                else Error("state \"" + name + "\": \"speed\" is not a number");
            }
        } else if (!v.is_null()) {
            Error("state \"" + name + "\" is neither a clip name, an object nor null; it plays nothing");
        }
        if (!clipName.empty()) {
            s.clip = Clip(clipName);
            if (!s.clip) Error("state \"" + name + "\": no clip \"" + clipName + "\"; it plays nothing");
        }
        layer.states.push_back(std::move(s));
    }

    // Looks names up in `layer.states` and `c.parameters`, so both must be filled before this
    // runs. Any fault drops the whole transition: leaving out just a bad condition would let it
    // fire when it should not.
    void ReadTransition(const json& t, const Animator::Controller& c, Animator::Layer& layer) {
        if (!t.is_object()) return Error("a transition is not an object");
        Animator::Transition tr;
        auto from = t.find("from");
        auto to = t.find("to");
        if (from == t.end() || !from->is_string() || to == t.end() || !to->is_string())
            return Error("a transition needs \"from\" and \"to\" state names: " + t.dump());
        std::string fromName = from->get<std::string>(), toName = to->get<std::string>();
        tr.from = fromName == "*" ? -1 : layer.Find(fromName);
        tr.to = layer.Find(toName);
        // Find also answers -1 for an unknown name, and -1 in `from` means any state. Without this
        // check a misspelt "from" would turn into a wildcard.
        if ((fromName != "*" && tr.from < 0) || tr.to < 0)
            return Error("transition " + fromName + " -> " + toName + " names an unknown state; left out");
        if (auto w = t.find("when"); w != t.end()) {
            if (!w->is_object()) return Error("transition " + fromName + " -> " + toName + ": \"when\" is not an object");
            for (auto& [param, value] : w->items()) {
                // A structured binding cannot be captured by every compiler we build with.
                const std::string& name = param;
                bool known = std::any_of(c.parameters.begin(), c.parameters.end(),
                                         [&](const auto& p) { return p.first == name; });
                if (!known || !value.is_boolean())
                    return Error("transition " + fromName + " -> " + toName + ": condition on \"" + param +
                                 "\" needs a declared bool parameter and true/false; left out");
                tr.conditions.push_back({param, value.get<bool>()});
            }
        }
        if (auto e = t.find("exitTime"); e != t.end()) {
            if (!e->is_number() || e->get<float>() < 0)
                return Error("transition " + fromName + " -> " + toName + ": bad \"exitTime\"; left out");
            tr.exitTime = e->get<float>();
        }
        // With nothing to test, such a transition would hold on every Advance, since all_of over
        // an empty list is true.
        if (tr.conditions.empty() && tr.exitTime < 0)
            return Error("transition " + fromName + " -> " + toName + " has neither conditions nor an exit time; left out");
        layer.transitions.push_back(std::move(tr));
    }

    // The order matters: clips before the states that use them, parameters before the conditions
    // that test them, and a layer's states before its default and transitions. The result is never
    // null; a faulty definition gives a controller with whatever could be read.
    std::shared_ptr<const Animator::Controller> Read(const json& def) {
        auto c = std::make_shared<Animator::Controller>();
        if (!def.is_object()) {
            Error("the definition is not an object");
            return c;
        }
        ReadClips(def);
        if (auto p = def.find("parameters"); p != def.end()) {
            if (!p->is_object()) Error("\"parameters\" is not an object");
            else
                for (auto& [name, value] : p->items()) {
                    if (!value.is_boolean()) Error("parameter \"" + name + "\" is not true/false; left out");
                    else c->parameters.emplace_back(name, value.get<bool>());
                }
        }
        auto layers = def.find("layers");
        if (layers == def.end()) return c;
        if (!layers->is_array()) {
            Error("\"layers\" is not a list");
            return c;
        }
        for (const json& l : *layers) {
            Animator::Layer layer;
            if (!l.is_object()) {
                Error("layer " + std::to_string(c->layers.size()) + " is not an object; it stays empty");
                // The empty layer is kept so that later layers keep their positions, since Play
                // and the queries address layers by number.
                c->layers.push_back(std::move(layer));
                continue;
            }
            // The JSON library sorts object keys, so state indexes follow the names and not the
            // order in the text: "Idle", "Hint", "Solve" become 1, 0, 2.
            if (auto s = l.find("states"); s != l.end() && s->is_object())
                for (auto& [name, value] : s->items()) ReadState(name, value, layer);
            if (auto d = l.find("default"); d != l.end()) {
                layer.defaultState = d->is_string() ? layer.Find(d->get<std::string>()) : -1;
                if (layer.defaultState < 0) Error("default state " + d->dump() + " is not a state of its layer");
            }
            if (auto t = l.find("transitions"); t != l.end() && t->is_array())
                for (const json& tr : *t) ReadTransition(tr, *c, layer);
            c->layers.push_back(std::move(layer));
        }
        return c;
    }
};

}  // namespace

int Animator::Layer::Find(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A copy carries on with the current states, times and parameter values, not the defaults.
// `reported_` starts empty, so the copy gives its own warnings about missing paths.
Animator::Animator(const Animator& o)
    : ComponentT<Animator>(o), speed(o.speed), controller_(o.controller_), layers_(o.layers_), params_(o.params_) {}

// When "controller" is present, clips, parameters and layers written beside it are ignored;
// "speed" is read in both cases.
void Animator::Load(const json& fields, PrefabContext& ctx) {
    if (auto c = fields.find("controller"); c != fields.end()) {
        if (c->is_string()) controller_ = LoadController(c->get<std::string>());
        if (!controller_) ctx.Error("controller " + c->dump() + " could not be loaded");
    } else {
        controller_ = Parser{"template \"" + ctx.resource() + "\"", {}}.Read(fields);
    }
    if (auto s = fields.find("speed"); s != fields.end() && s->is_number()) speed = s->get<float>();
    Reset();
}

// Replacing the controller also discards the current states and any values given through SetBool.
void Animator::SetController(const json& definition, const std::string& where) {
    controller_ = Parser{where, {}}.Read(definition);
    Reset();
}

// Unreadable text is remembered as null until ClearCache. Valid JSON that is not an object gives
// an empty controller instead of null.
std::shared_ptr<const Animator::Controller> Animator::LoadController(std::string_view resourcePath) {
    auto& cache = ControllerCache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::string path(resourcePath);
    std::shared_ptr<const Controller> c;
    if (auto text = Resources::LoadText(path)) {
        json j = json::parse(*text, nullptr, false);
        if (j.is_discarded()) Log::Error("Animator controller \"" + path + "\" is not valid JSON");
        else c = Parser{"\"" + path + "\"", {}}.Read(j);
    }
    cache[path] = c;
    return c;
}

void Animator::ClearCache() { ControllerCache().clear(); }

// LayerCount reads `layers_`, so without a controller it is 0. The range checks in Play,
// CurrentState, NormalizedTime and HasState therefore fail before `controller_` is touched; keep
// the two in step.
void Animator::Reset() {
    layers_.clear();
    params_.clear();
    if (!controller_) return;
    for (const Layer& l : controller_->layers) layers_.push_back({l.defaultState, 0});
    params_ = controller_->parameters;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    std::string who = gameObject() ? gameObject()->Path() : std::string("?");
    if (layer < 0 || layer >= LayerCount()) {
        Log::Error("Animator on \"" + who + "\": no layer " + std::to_string(layer) + " to play \"" +
                   std::string(state) + "\"");
        return;
    }
    const Layer& l = controller_->layers[layer];
    int idx = l.Find(state);
    if (idx < 0) {
        Log::Error("Animator on \"" + who + "\": no state \"" + std::string(state) + "\" on layer " +
                   std::to_string(layer));
        return;
    }
    const State& s = l.states[idx];
    layers_[layer].state = idx;
    // Converts normalised time to seconds: 0.5 in a clip 0.4 long starts at 0.2. Negative values
    // start at 0. The pose is not written here but by the next Advance or Sample.
    layers_[layer].time = s.clip ? std::max(0.0f, normalizedTime) * s.clip->length : 0;
}

// Changes declared parameters only; an unknown name is not added. Transitions react at the next
// Advance.
void Animator::SetBool(std::string_view name, bool value) {
    for (auto& p : params_)
        if (p.first == name) {
            p.second = value;
            return;
        }
    Log::Warning("Animator on \"" + (gameObject() ? gameObject()->Path() : std::string("?")) +
                 "\": no parameter \"" + std::string(name) + "\"");
}

bool Animator::GetBool(std::string_view name) const {
    for (auto& p : params_)
        if (p.first == name) return p.second;
    return false;
}

const std::string& Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount() || layers_[layer].state < 0) return kNoState;
    return controller_->layers[layer].states[layers_[layer].state].name;
}

// Uses the raw time, without wrapping: 0.7 seconds in a clip 0.35 long reads 2, even when it
// loops. Because a state without a clip reads 1, exit times up to 1 are met at once there, and
// larger ones are never met.
float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount() || layers_[layer].state < 0) return 0;
    const State& s = controller_->layers[layer].states[layers_[layer].state];
    if (!s.clip || s.clip->length <= 0) return 1;
    return layers_[layer].time / s.clip->length;
}

bool Animator::HasState(std::string_view state, int layer) const {
    return layer >= 0 && layer < LayerCount() && controller_->layers[layer].Find(state) >= 0;
}

void Animator::Update() { Advance(Time::deltaTime()); }

// Time moves before transitions are tested, so an exit can happen in the step that reaches it.
// With length 0.35 and exit time 1, a step of 0.02 from 0.34 gives 0.36 and leaves the state; the
// extra 0.01 is dropped and the new state starts at 0.
void Animator::Advance(float dt) {
    if (!controller_) return;
    for (int i = 0; i < LayerCount(); ++i) {
        const Layer& l = controller_->layers[i];
        LayerState& ls = layers_[i];
        if (ls.state >= 0) ls.time += dt * speed * l.states[ls.state].speed;
        for (const Transition& tr : l.transitions) {
            // Skipping the current state as a target keeps a "*" transition from restarting it on
            // each Advance while its condition stays true.
            if ((tr.from >= 0 && tr.from != ls.state) || tr.to == ls.state) continue;
            // A layer in no state has nothing to finish. NormalizedTime reads 0 there, so without
            // the state test an exit time of 0 would pass.
            if (tr.exitTime >= 0 && (ls.state < 0 || NormalizedTime(i) < tr.exitTime)) continue;
            bool holds = std::all_of(tr.conditions.begin(), tr.conditions.end(),
                                     [&](const Condition& c) { return GetBool(c.parameter) == c.value; });
            if (!holds) continue;
            // The state being left shows where it got to (a clip that ran out ends on its last pose).
            SampleLayer(i);
            ls.state = tr.to;
            ls.time = 0;
            // One transition per step: going on would test the rest of the list against the state
            // just entered.
            break;
        }
    }
    Sample();
}

void Animator::Sample() {
    if (!controller_ || !gameObject()) return;
    for (int i = 0; i < LayerCount(); ++i) SampleLayer(i);
}

// Keeps the object found for a path and searches again when the reference yields nothing, so an
// object that appears later is picked up. A missing path is searched for at each sample but
// reported once.
GameObject* Animator::Bind(const std::string& path) {
    auto& ref = bindings_[path];
    if (GameObject* g = ref.Get()) return g;
    GameObject* g = path.empty() ? gameObject() : gameObject()->Find(path);
    if (!g && std::find(reported_.begin(), reported_.end(), path) == reported_.end()) {
        reported_.push_back(path);
        Log::Warning("Animator on \"" + gameObject()->Path() + "\": no object at \"" + path + "\"");
    }
    ref = g;
    return g;
}

void Animator::SampleLayer(int layer) {
    const LayerState& ls = layers_[layer];
    if (ls.state < 0) return;
    const State& s = controller_->layers[layer].states[ls.state];
    if (!s.clip) return;
    // Hold the clip: writes below may deactivate objects, but never free them or the clip.
    std::shared_ptr<const AnimationClip> clip = s.clip;
    // `ls.time` keeps growing past the clip's end; wrapping or clamping happens only here, when
    // the pose is read.
    float t = clip->LocalTime(ls.time);
    for (const AnimationCurve& curve : clip->curves) {
        GameObject* g = Bind(curve.path);
        if (!g) continue;
        float v[3];
        curve.Evaluate(t, v);
        RectTransform& rt = g->transform();
        switch (curve.property) {
            case AnimProperty::Position: rt.anchoredPosition = {v[0], v[1]}; break;
            case AnimProperty::Scale: rt.localScale = {v[0], v[1], v[2]}; break;
            case AnimProperty::Size: rt.sizeDelta = {v[0], v[1]}; break;
            case AnimProperty::Rotation: rt.rotationZ = v[0]; break;
            case AnimProperty::Alpha:
                // With a CanvasGroup present the Graphic is left alone; with neither, the value
                // has no effect.
                if (auto* cg = g->GetComponent<CanvasGroup>()) cg->alpha = v[0];
                else if (auto* gr = g->GetComponent<Graphic>()) gr->SetAlpha(v[0]);
                break;
            case AnimProperty::Active: {
                bool on = v[0] >= 0.5f;
                // Sampling repeats the same value frame after frame, so SetActive is called only
                // when the flag really changes.
                if (g->activeSelf() != on) g->SetActive(on);
                break;
            }
        }
    }
}

}  // namespace engine
