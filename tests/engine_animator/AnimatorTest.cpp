/*
 * Drives Animators through states, layers and transitions by building small objects from JSON,
 * stepping an App in fixed frames and reading back what was written to the objects. A shared
 * fixture parses a template, instantiates a copy and advances it, so every expected pose follows
 * from a count of frames. Faulty definitions and wrong calls run the same way with the log
 * captured, to show that the usable rest goes on. A derived fixture puts clips and controllers
 * into a temporary resource root and clears the caches around each test. The last tests evaluate
 * curves and clip time directly, without an App.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AnimationComponents.h"
#include "platform/engine/Animator.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/UIComponents.h"

using namespace engine;
using nlohmann::json;

namespace {

// Fixed step, so clip times are frame counts: 15 ticks are 0.25 s, half of the 0.5 s "Open" clip.
constexpr float kDt = 1.0f / 60.0f;

// A dialog with an opening and a closing, a blinking slot driven by "hinting", and a
// gift animation on layer 1 that returns to an empty state when done.
const char* kDialog = R"({
  "name": "Dialog",
  "components": [
    { "type": "CanvasGroup" },
    { "type": "Animator",
      "clips": {
        "Open":  { "length": 0.5, "curves": [
                    { "path": "Panel", "prop": "scale", "keys": [[0, [0.5, 0.5]], [0.5, [1, 1]]] },
                    { "path": "", "prop": "alpha", "keys": [[0, 0], [0.25, 1]] } ] },
        "Close": { "curves": [ { "path": "Panel", "prop": "scale", "keys": [[0, [1, 1]], [0.25, [0, 0]]] } ] },
        "Hint":  { "length": 1, "loop": true, "curves": [
                    { "path": "Slot", "prop": "rot", "keys": [[0, 0], [0.5, 90], [1, 0]] } ] },
        "Gift":  { "length": 0.5, "curves": [
                    { "path": "GiftBox", "prop": "active", "keys": [[0, true], [0.5, false]] },
                    { "path": "GiftBox", "prop": "pos", "keys": [[0, [0, 0]], [0.5, [0, 100]]] } ] }
      },
      "parameters": { "hinting": false },
      "layers": [
        { "default": "Open",
          "states": { "Open": "Open", "Close": "Close", "Idle": null, "Hint": "Hint" },
          "transitions": [
            { "from": "Idle", "to": "Hint", "when": { "hinting": true } },
            { "from": "Hint", "to": "Idle", "when": { "hinting": false } } ] },
        { "default": "Empty",
          "states": { "Empty": null, "Gift": "Gift" },
          "transitions": [ { "from": "Gift", "to": "Empty", "exitTime": 1 } ] }
      ] }
  ],
  "children": [ { "name": "Panel" }, { "name": "Slot" }, { "name": "GiftBox", "active": false } ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // The JSON names components by type, so both sets are registered before a test parses its
    // first prefab. The constructor runs for each test, so registering has to bear repetition.
    AnimatorTest() {
        RegisterUIComponents();
        RegisterAnimationComponents();
    }
    // Declared before templ_, so it is built first and destroyed last: the template's objects go
    // while the App still exists.
    App app;

    // Returns an instance and keeps the parsed template in templ_, from which a test can make
    // further copies. Another call replaces the template. If parsing fails, the test is marked as
    // failed and null comes back.
    GameObject* Make(const char* text = kDialog) {
        templ_ = Prefabs::Parse(text, "TestDialog");
        EXPECT_TRUE(templ_);
        return templ_ ? GameObject::Instantiate(*templ_) : nullptr;
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) app.Tick(kDt);
    }
    // Needs a direct or nested "Panel" that Find can reach, as the result is used unchecked.
    // Reading x is enough because the dialog's scale keys have equal x and y.
    static float PanelScale(GameObject* d) { return d->Find("Panel")->transform().localScale.x; }

    std::unique_ptr<GameObject> templ_;
};

TEST_F(AnimatorTest, DefaultStatePlaysAndNormalisedTimeKeepsGrowingPastOne) {
    GameObject* d = Make();
    auto* anim = d->GetComponent<Animator>();
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->CurrentState(), "Open");
    EXPECT_EQ(anim->NormalizedTime(), 0.0f);
    // 0.25 s into "Open": the scale is half way from 0.5 to 1, so 0.75, while alpha has already
    // reached its last key at 0.25 s.
    Tick(15);
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4);
    EXPECT_NEAR(PanelScale(d), 0.75f, 1e-4);
    EXPECT_NEAR(d->GetComponent<CanvasGroup>()->alpha, 1.0f, 1e-4);
    Tick(14);
    EXPECT_LT(anim->NormalizedTime(), 1.0f);  // the opening is not over on frame 29...
    Tick();
    EXPECT_GE(anim->NormalizedTime(), 1.0f);  // ...and is on frame 30 (0.5 s)
    EXPECT_FLOAT_EQ(PanelScale(d), 1.0f);
    // 60 frames in total are 1 s, twice the clip's length, hence a normalised time of 2.
    Tick(30);
    EXPECT_EQ(anim->CurrentState(), "Open");  // no exit: the state stays, its last pose held
    EXPECT_NEAR(anim->NormalizedTime(), 2.0f, 1e-3);
    EXPECT_FLOAT_EQ(PanelScale(d), 1.0f);
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndRestartsFromTheGivenTime) {
    GameObject* d = Make();
    auto* anim = d->GetComponent<Animator>();
    // Lets the opening run past its end first, so "Close" starts from a finished state.
    Tick(40);
    anim->Play("Close");
    EXPECT_EQ(anim->CurrentState(), "Close");
    EXPECT_EQ(anim->NormalizedTime(), 0.0f);
    Tick(15);  // the clip's length is its last key: 0.25 s
    EXPECT_GE(anim->NormalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(PanelScale(d), 0.0f);
    // The last argument is normalised, not seconds: 0.5 of a 0.5 s clip is 0.25 s, where the scale
    // is 0.75.
    anim->Play("Open", 0, 0.5f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);
    // Puts the pose on the objects without a frame passing; until then nothing has ticked since
    // "Close" left the scale at 0.
    anim->Sample();
    EXPECT_FLOAT_EQ(PanelScale(d), 0.75f);
    anim->Play("Open");  // already the state: starts over
    EXPECT_EQ(anim->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, BoolParameterSwitchesStatesBothWays) {
    GameObject* d = Make();
    auto* anim = d->GetComponent<Animator>();
    anim->Play("Idle");
    Tick(5);
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_EQ(anim->NormalizedTime(), 1.0f);  // a state without a clip is done at once
    anim->SetBool("hinting", true);
    EXPECT_TRUE(anim->GetBool("hinting"));
    EXPECT_EQ(anim->CurrentState(), "Idle");  // followed at the next step
    // This step only enters "Hint"; its clock starts with the next one. Otherwise the 75 ticks
    // below would give 76/60, about 1.267, instead of 1.25.
    Tick();
    EXPECT_EQ(anim->CurrentState(), "Hint");
    Tick(75);  // 1.25 s into a looping 1 s clip
    EXPECT_NEAR(anim->NormalizedTime(), 1.25f, 1e-3);
    // 1.25 s wraps to 0.25 s, half way between the keys 0 at 0 s and 90 at 0.5 s.
    EXPECT_NEAR(d->Find("Slot")->transform().rotationZ, 45.0f, 0.1f);
    anim->SetBool("hinting", true);  // again: no restart
    Tick();
    EXPECT_EQ(anim->CurrentState(), "Hint");
    // A restart would have put the time back near 0.
    EXPECT_GT(anim->NormalizedTime(), 1.25f);
    anim->SetBool("hinting", false);
    Tick();
    EXPECT_EQ(anim->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, LayerOneRunsIndependentlyOfLayerZero) {
    GameObject* d = Make();
    auto* anim = d->GetComponent<Animator>();
    GameObject* box = d->Find("GiftBox");
    EXPECT_EQ(anim->CurrentState(1), "Empty");
    Tick(10);
    anim->Play("Gift", 1);
    Tick();
    EXPECT_TRUE(anim->IsInState("Gift", 1));
    EXPECT_TRUE(box->activeSelf());
    // 10 + 1 frames of 1/60 s over a 0.5 s clip make 11/30.
    EXPECT_NEAR(anim->NormalizedTime(0), 11.0f / 30, 1e-3);  // layer 0 kept its own clock
    // 15 frames of "Gift" by now, 0.25 s of 0.5 s, so the box has risen half of its 100.
    Tick(14);
    EXPECT_NEAR(box->transform().anchoredPosition.y, 50, 1e-2);
    EXPECT_EQ(anim->CurrentState(0), "Open");
    // The "active" key at 0.5 s turns the box off on the very step that meets the exit time. That
    // pose has to be written before the layer leaves, since "Empty" has no clip to do it later.
    Tick(15);  // 0.5 s of gift: done, back to the empty state by exit time
    EXPECT_EQ(anim->CurrentState(1), "Empty");
    EXPECT_FALSE(box->activeSelf());  // its last pose stays
    EXPECT_EQ(anim->CurrentState(0), "Open");
    EXPECT_GE(anim->NormalizedTime(0), 1.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorNeitherAdvancesNorWritesButCanBeSampled) {
    GameObject* d = Make();
    auto* anim = d->GetComponent<Animator>();
    Tick(30);
    anim->SetEnabled(false);
    // Switching states works while disabled; only the clock stands still, so the time is still 0
    // after 30 frames.
    anim->Play("Close");
    // 7 lies outside the 0 to 1 range of the clips' scales, so a single write by the animator
    // would show.
    d->Find("Panel")->transform().localScale = {7, 7, 7};
    Tick(30);
    EXPECT_EQ(anim->NormalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(PanelScale(d), 7.0f);
    anim->Play("Open");
    anim->Sample();  // the first pose of the opening, while still disabled
    EXPECT_FLOAT_EQ(PanelScale(d), 0.5f);
    EXPECT_FLOAT_EQ(d->GetComponent<CanvasGroup>()->alpha, 0.0f);
    anim->Advance(0);
    EXPECT_EQ(anim->NormalizedTime(), 0.0f);
    // Still disabled: the sampled pose must survive these frames, and they must not count towards
    // the time checked at the end.
    Tick(5);
    EXPECT_FLOAT_EQ(PanelScale(d), 0.5f);
    anim->SetEnabled(true);
    Tick(15);
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4);
}

// Two copies of one template in different states: curve paths must resolve below each copy's own
// animator, and neither clock may affect the other.
TEST_F(AnimatorTest, CopiesAnimateTheirOwnObjects) {
    GameObject* a = Make();
    GameObject* b = GameObject::Instantiate(*templ_);
    b->GetComponent<Animator>()->Play("Close");
    Tick(15);
    EXPECT_NEAR(PanelScale(a), 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(PanelScale(b), 0.0f);
    EXPECT_FLOAT_EQ(templ_->Find("Panel")->transform().localScale.x, 1.0f);  // the template is untouched
}

TEST_F(AnimatorTest, BadCallsAreLoggedAndChangeNothing) {
    GameObject* d = Make();
    auto* anim = d->GetComponent<Animator>();
    LogCapture log;
    anim->Play("Opne");
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "no state \"Opne\""));
    // The dialog has layers 0 and 1, so 2 is the first index out of range.
    anim->Play("Open", 2);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "no layer 2"));
    // An undeclared parameter is not created by setting it, so reading it back still gives false.
    anim->SetBool("hintting", true);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "no parameter \"hintting\""));
    EXPECT_FALSE(anim->GetBool("hintting"));
    EXPECT_EQ(anim->CurrentState(), "Open");
    // Reads with a bad layer index, too high or negative, give an empty name or 0 instead of
    // failing.
    EXPECT_EQ(anim->CurrentState(5), "");
    EXPECT_EQ(anim->NormalizedTime(-1), 0.0f);
    Tick();
}

TEST_F(AnimatorTest, FaultyDefinitionsAreLoggedAndTheRestStillWorks) {
    struct Case {
        const char* name;
        const char* layer0;  // replaces the first layer of a small controller
        const char* logged;
        bool plays;  // the usable part still moves the object
    };
    // In the clip faults a bad curve sits before a good one, and the good one must still move the
    // object. A layer whose clip or default state cannot be found leaves it where it was, while a
    // bad transition costs only that transition.
    const Case cases[] = {
        {"unknown property", R"({ "default": "A", "states": { "A": "Bad" } })", "unknown property \"colour\"", true},
        {"key of the wrong shape", R"({ "default": "A", "states": { "A": "BadKey" } })", "does not fit", true},
        {"missing clip", R"({ "default": "A", "states": { "A": "NoSuchClip" } })", "no clip \"NoSuchClip\"", false},
        {"unknown default", R"({ "default": "Z", "states": { "A": "Good" } })", "is not a state", false},
        {"unknown target state", R"({ "default": "A", "states": { "A": "Good" },
            "transitions": [ { "from": "A", "to": "Z", "when": { "p": true } } ] })", "unknown state", true},
        {"transition with nothing to wait for", R"({ "default": "A", "states": { "A": "Good", "B": null },
            "transitions": [ { "from": "A", "to": "B" } ] })", "neither conditions nor an exit time", true},
        {"undeclared parameter", R"({ "default": "A", "states": { "A": "Good", "B": null },
            "transitions": [ { "from": "A", "to": "B", "when": { "q": true } } ] })", "declared bool parameter", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        json def = json::parse(R"({
          "parameters": { "p": false },
          "clips": {
            "Good":   { "curves": [ { "path": "", "prop": "pos", "keys": [[0, [0, 0]], [1, [60, 0]]] } ] },
            "Bad":    { "curves": [ { "path": "", "prop": "colour", "keys": [[0, 1]] },
                                    { "path": "", "prop": "pos", "keys": [[0, [0, 0]], [1, [60, 0]]] } ] },
            "BadKey": { "curves": [ { "path": "", "prop": "pos", "keys": [[0, 5]] },
                                    { "path": "", "prop": "pos", "keys": [[0, [0, 0]], [1, [60, 0]]] } ] } } })");
        // Only the layer differs between cases; the clips and the one declared parameter "p" are
        // common, which is why "q" counts as undeclared.
        def["layers"] = json::array({json::parse(c.layer0)});
        GameObject* g = GameObject::Create("Faulty");
        auto* anim = g->AddComponent<Animator>();
        anim->SetController(def, "test");
        // Checked before the first tick: faults are logged when the controller is set, not when
        // the state plays.
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, c.logged));
        Tick(30);  // no crash, and whatever was usable plays
        // 30 frames are 0.5 s of a 1 s move from 0 to 60, so x is 30 if the good curve plays and 0
        // if nothing does.
        EXPECT_NEAR(g->transform().anchoredPosition.x, c.plays ? 30 : 0, 1e-2);
        GameObject::Destroy(g);
    }
}

TEST_F(AnimatorTest, MissingCurveTargetIsReportedOnce) {
    LogCapture log;
    GameObject* g = GameObject::Create("Lonely");
    auto* anim = g->AddComponent<Animator>();
    anim->SetController(json::parse(R"({ "clips": { "C": { "curves": [
        { "path": "Gone", "prop": "rot", "keys": [[0, 0], [1, 90]] } ] } },
        "layers": [ { "default": "C", "states": { "C": "C" } } ] })"),
                        "test");
    // Ten frames with the target absent must add up to one report, not ten.
    Tick(10);
    int reports = 0;
    for (auto& line : log.Lines()) reports += line.text.find("no object at \"Gone\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
    GameObject::Create("Gone", g);  // appears later: picked up
    // The clip's clock ran on while the target was absent: 10 + 20 frames are 0.5 s of 1 s, so 45
    // of 90 degrees.
    Tick(20);
    EXPECT_NEAR(g->Find("Gone")->transform().rotationZ, 45, 0.5f);
}

// Clips and controllers kept as resources.
class AnimatorResourceTest : public AnimatorTest {
protected:
    // The old roots are saved before they are replaced, and the caches cleared after, so nothing
    // loaded by an earlier test answers for these files. The process id keeps parallel runs in
    // separate folders.
    void SetUp() override {
        saved_ = Resources::Roots();
        dir_ = std::filesystem::temp_directory_path() / ("nf_anim_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Anim");
        std::ofstream(dir_ / "Anim" / "Pulse.json")
            << R"({ "length": 1, "loop": true, "curves": [ { "path": "", "prop": "scale", "ease": "InOutSine",
                    "keys": [[0, [1, 1]], [0.5, [2, 2]], [1, [1, 1]]] } ] })";
        // Defines no clips itself, so "Pulse" has to come from the clip file written next to it.
        std::ofstream(dir_ / "Anim" / "Pulsing.json")
            << R"({ "layers": [ { "default": "Pulse", "states": { "Pulse": "Pulse" } } ] })";
        std::ofstream(dir_ / "Anim" / "Broken.json") << "{ \"layers\": [ ";
        Resources::SetRoots({dir_});
        AnimationClip::ClearCache();
        Animator::ClearCache();
    }
    // Puts the roots back and empties the caches so later tests do not see these files. The App
    // still exists here, as TearDown runs before the fixture's members are destroyed.
    void TearDown() override {
        Resources::SetRoots(saved_);
        AnimationClip::ClearCache();
        Animator::ClearCache();
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::filesystem::path> saved_;
    std::filesystem::path dir_;
};

TEST_F(AnimatorResourceTest, ControllerAndClipComeFromResourcesAndAreParsedOnce) {
    GameObject* g = Make(R"({ "name": "P", "components": [ { "type": "Animator", "controller": "Anim/Pulsing" } ] })");
    Tick(15);
    EXPECT_NEAR(g->transform().localScale.x, 1.5f, 1e-3);  // InOutSine half way up
    // 60 frames in all, one whole loop: the scale is back at 1.
    Tick(45);
    EXPECT_NEAR(g->transform().localScale.x, 1.0f, 1e-3);
    EXPECT_EQ(Animator::LoadController("Anim/Pulsing"), Animator::LoadController("Anim/Pulsing"));
    EXPECT_EQ(AnimationClip::Load("Anim/Pulse"), AnimationClip::Load("Anim/Pulse"));
}

TEST_F(AnimatorResourceTest, BrokenOrMissingControllerIsLoggedAndInert) {
    // One file exists but its JSON is cut off, the other does not exist; both must end the same
    // way.
    for (const char* path : {"Anim/Broken", "Anim/Nowhere"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        std::string text = std::string(R"({ "name": "P", "components": [ { "type": "Animator", "controller": ")") +
                           path + "\" } ] }";
        GameObject* g = Make(text.c_str());
        ASSERT_TRUE(g);
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, path));
        auto* anim = g->GetComponent<Animator>();
        ASSERT_TRUE(anim);
        // The component itself is still created, just without layers, so the calls below have to
        // cope with no layer 0.
        EXPECT_EQ(anim->LayerCount(), 0);
        anim->Play("Open");
        Tick(3);
    }
}

TEST(AnimationCurveTest, ValuesBetweenAndBeyondKeys) {
    AnimationCurve pos;
    pos.property = AnimProperty::Position;
    // The first key is at 0.5 s rather than 0, which leaves room to ask for a time before it.
    pos.keys = {{0.5f, {0, 10, 0}}, {1.5f, {100, 20, 0}}};
    AnimationCurve active;
    active.property = AnimProperty::Active;
    // On and off are kept in the first of the three values, as 1 and 0.
    active.keys = {{0, {1, 0, 0}}, {1, {0, 0, 0}}};
    struct Case {
        const AnimationCurve* curve;
        Ease ease;
        float time;
        float expected;
    };
    // At 1.0 s the position is half way between its keys, so linear gives 50, and OutQuad gives 1
    // - 0.5 * 0.5 = 0.75 of the way, 75.
    const Case cases[] = {
        {&pos, Ease::Linear, 0.0f, 0},        // before the first key: its value
        {&pos, Ease::Linear, 1.0f, 50},       // between: interpolated
        {&pos, Ease::OutQuad, 1.0f, 75},      // with the curve's ease
        {&pos, Ease::Linear, 1.5f, 100},      // on the last key
        {&pos, Ease::Linear, 9.0f, 100},      // after it: held
        {&active, Ease::Linear, 0.99f, 1},    // steps, no blending
        {&active, Ease::Linear, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t=" + std::to_string(c.time));
        // A copy, because the cases share the two curves and each sets its own ease.
        AnimationCurve curve = *c.curve;
        curve.ease = c.ease;
        float v[3];
        curve.Evaluate(c.time, v);
        EXPECT_NEAR(v[0], c.expected, 1e-4);
    }
}

// Times here are seconds: with length 2, 3.5 wraps to 1.5 when looping and stops at 2 when not,
// and a negative time becomes 0.
TEST(AnimationClipTest, LocalTimeWrapsLoopsAndClampsOnce) {
    AnimationClip once, looping;
    once.length = looping.length = 2;
    looping.loop = true;
    EXPECT_FLOAT_EQ(once.LocalTime(3.5f), 2.0f);
    EXPECT_FLOAT_EQ(looping.LocalTime(3.5f), 1.5f);
    EXPECT_FLOAT_EQ(once.LocalTime(-1), 0.0f);
}

}  // namespace
