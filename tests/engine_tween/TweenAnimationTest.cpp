/*
 * Builds objects from JSON prefab text holding a TweenAnimation component and runs an App for
 * counted frames to see what the component does to the object. The fixture parses the text into a
 * template and instantiates it, after which a test reads the position or group alpha directly.
 * Expected values rest on 60 frames to the second, so a duration of 0.5 spans 30 frames.
 */
#include <gtest/gtest.h>

#include "platform/engine/AnimationComponents.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TweenAnimation.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/UIComponents.h"

using namespace engine;

namespace {

class TweenAnimationTest : public ::testing::Test {
protected:
    TweenAnimationTest() {
        RegisterUIComponents();
        RegisterAnimationComponents();
    }
    App app;
    std::unique_ptr<GameObject> templ;

    // Splices the component text into the array of a fixed prefab whose x is 5, the start value
    // the position tests rely on. A parse failure is reported and gives nullptr.
    GameObject* Make(const std::string& components) {
        templ = Prefabs::Parse(R"({ "name": "Hand", "rect": { "pos": [5, 0] }, "components": [)" + components + "] }",
                               "TestHand");
        EXPECT_TRUE(templ);
        return templ ? GameObject::Instantiate(*templ) : nullptr;
    }
    float X(GameObject* g) const { return g->transform().anchoredPosition.x; }
};

TEST_F(TweenAnimationTest, PlaysOnActivationFinishesAndReplaysFromItsFirstStart) {
    GameObject* hand = Make(R"({ "type": "TweenAnimation", "kind": "anchorPos", "to": [65, 0],
        "duration": 0.5, "ease": "Linear", "loops": 2, "loopType": "Yoyo" })");
    auto* anim = hand->GetComponent<TweenAnimation>();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->IsPlaying());
    // 15 of the 30 frames of the first loop: 5 + (65 - 5) / 2 = 35.
    app.Run(15);
    EXPECT_NEAR(X(hand), 35, 1e-2);
    app.Run(45);
    EXPECT_FLOAT_EQ(X(hand), 5);  // there and back
    EXPECT_FALSE(anim->IsPlaying());
    // Moving the object away shows that Play() rewinds to the remembered start instead of taking
    // the current x as a new one.
    hand->transform().anchoredPosition.x = 200;
    anim->Play();
    EXPECT_FLOAT_EQ(X(hand), 5);  // rewound to where it first started
    app.Run(30);
    EXPECT_FLOAT_EQ(X(hand), 65);
}

TEST_F(TweenAnimationTest, DeactivationPausesAndActivationStartsOver) {
    GameObject* hand = Make(R"({ "type": "TweenAnimation", "kind": "anchorPos", "to": [65, 0],
        "duration": 1, "ease": "Linear", "loops": -1 })");
    app.Run(30);
    hand->SetActive(false);
    float x = X(hand);
    app.Run(30);
    EXPECT_EQ(X(hand), x);
    hand->SetActive(true);
    EXPECT_FLOAT_EQ(X(hand), 5);
    app.Run(30);
    EXPECT_NEAR(X(hand), 35, 1e-2);
}

TEST_F(TweenAnimationTest, FadeDrivesTheGroupAndFromIsTakenAtOnce) {
    GameObject* g = Make(R"({ "type": "CanvasGroup" },
        { "type": "TweenAnimation", "kind": "fade", "from": 1, "to": 0.4, "duration": 1, "delay": 0.5,
          "autoPlay": false })");
    auto* group = g->GetComponent<CanvasGroup>();
    auto* anim = g->GetComponent<TweenAnimation>();
    app.Run(10);
    EXPECT_FALSE(anim->IsPlaying());
    group->alpha = 0;
    anim->Play();
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // The delay and the duration together take 0.5 + 1 = 1.5 s, which is 90 frames.
    app.Run(90);
    EXPECT_FLOAT_EQ(group->alpha, 0.4f);
}

TEST_F(TweenAnimationTest, BadFieldsAreLoggedNotThrown) {
    LogCapture log;
    GameObject* g = Make(R"({ "type": "TweenAnimation", "kind": "wobble", "to": "far", "duration": "long",
        "ease": "Wobbly", "loopType": "PingPong", "autoPlay": "yes" })");
    ASSERT_TRUE(g);
    for (const char* what : {"unknown kind", "\"to\" is not", "\"duration\" is not", "unknown ease",
                             "loopType", "\"autoPlay\" is not"})
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, what)) << what;
    // A component with rejected fields must still get through ordinary frames.
    app.Run(5);
}

TEST_F(TweenAnimationTest, FadeWithNothingToFadeIsLogged) {
    LogCapture log;
    // The prefab has no other component, so the fade finds no group to drive.
    Make(R"({ "type": "TweenAnimation", "kind": "fade", "to": 0 })");
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "nothing to fade"));
    app.Run(5);
}

}  // namespace
