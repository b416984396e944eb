#pragma once
// The animation player: named states on layers, each playing an AnimationClip on the
// objects below this one, with bool parameters that switch states.
//
// Template fields (the same object may instead live in a resource named by "controller"):
//   { "type": "Animator",
//     "controller": "Anim/Dialog",              // optional: take everything below from there
//     "clips": { "Open": { ...clip... },         // inline clips (see AnimationClip.h) or
//                "Close": "Anim/DialogClose" },  // clip resources by path
//     "parameters": { "hinting": false },
//     "layers": [
//       { "default": "Idle",
//         "states": { "Idle": null, "Hint": "Hint", "Solve": { "clip": "Solve", "speed": 1 } },
//         "transitions": [
//           { "from": "Idle", "to": "Hint", "when": { "hinting": true } },
//           { "from": "Hint", "to": "Idle", "when": { "hinting": false } },
//           { "from": "Solve", "to": "Idle", "exitTime": 1 },
//           { "from": "*", "to": "Idle", "when": { "reset": true } } ] },
//       { "states": { "Gift": "Gift" } } ] }
//
// A state names its clip; a name not among "clips" is loaded as the resource "Anim/" + name.
// A null state plays nothing. A layer without "default" starts in no state (CurrentState ""),
// as an empty state. Later layers are sampled after earlier ones, so where two layers
// animate the same property the later one wins; otherwise they are independent.
//
// Time: each frame an enabled animator on an active object advances by the frame's dt (in
// its Update), then follows at most one transition per layer (the first that holds, in the
// order listed; a transition never leads to the state it comes from), then writes the
// pose. Normalised time is seconds in the state x speed / clip length and keeps growing
// past 1, for looping and non-looping clips alike (a non-looping clip holds its last pose):
// "the Open state is done" is IsInState("Open") && NormalizedTime() >= 1. A state without
// a clip (or with a zero-length one) reads normalised time 1.
//
// Disabled, it neither advances nor writes anything; Advance and Sample still work when
// called directly, so a dialog can disable its animator and show the first pose of its
// opening with Play("Open") + Sample().
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Component.h"

namespace engine {

class Animator : public ComponentT<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";

    // Parsed, shared between all copies of a template.
    struct Condition {
        std::string parameter;
        bool value = true;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = -1;
        std::vector<Condition> conditions;
        float exitTime = -1;  // < 0: none
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be null
        float speed = 1;
    };
    struct Layer {
        std::vector<State> states;
        int defaultState = -1;
        std::vector<Transition> transitions;
        int Find(std::string_view name) const;
    };
    struct Controller {
        std::vector<Layer> layers;
        std::vector<std::pair<std::string, bool>> parameters;  // name, default
    };

    Animator() = default;
    Animator(const Animator& o);

    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;
    // Builds the controller from a definition (the template fields' shape). Faults are
    // logged naming `where`; what is usable is kept.
    void SetController(const nlohmann::json& definition, const std::string& where);
    // A controller resource ("Anim/Dialog"), parsed on first use and shared.
    static std::shared_ptr<const Controller> LoadController(std::string_view resourcePath);
    static void ClearCache();

    // Switches the layer to `state` at once, at the given normalised time (restarting it
    // when it is already the current state). An unknown state is logged and ignored.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    const std::string& CurrentState(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const { return CurrentState(layer) == state; }
    float NormalizedTime(int layer = 0) const;
    bool HasState(std::string_view state, int layer = 0) const;
    int LayerCount() const { return static_cast<int>(layers_.size()); }

    // Advances every layer by dt, follows transitions and writes the pose. Advance(0)
    // writes the pose at the current times (transitions that hold are still followed).
    void Advance(float dt);
    // Writes the pose at the current times, nothing else.
    void Sample();

    float speed = 1;

protected:
    void Update() override;

private:
    struct LayerState {
        int state = -1;
        float time = 0;  // seconds in the state
    };
    void Reset();  // every layer to its default state, parameters to their defaults
    void SampleLayer(int layer);
    GameObject* Bind(const std::string& path);

    std::shared_ptr<const Controller> controller_;
    std::vector<LayerState> layers_;
    std::vector<std::pair<std::string, bool>> params_;
    // Objects the curves write to, by path. Not copied: a copy binds to its own tree.
    std::unordered_map<std::string, Ref<GameObject>> bindings_;
    std::vector<std::string> reported_;  // paths already reported missing
};

}  // namespace engine
