/*
 * Steps a particle effect at a fixed 60 frames per second and compares emission, motion, lifetime
 * and drawn quads with values worked out by hand. The fixture builds an app, an object and an
 * effect with a burst of 12, a 0.5 s life and a speed of 100; a test changes what it needs before
 * calling Play, then advances time with Tick. The last test loads its effect from a JSON template
 * instead and starts it by activating the object.
 */
#include <gtest/gtest.h>

#include "platform/engine/AnimationComponents.h"
#include "platform/engine/App.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Prefab.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class ParticleEffectTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the App exists before the object is created and
    // the effect is added to it.
    App app;
    GameObject* obj = GameObject::Create("Fx");
    ParticleEffect* fx = obj->AddComponent<ParticleEffect>();

    ParticleEffectTest() {
        fx->seed = 7;
        fx->burst = 12;
        // Equal ends of a range take the randomness out: the whole burst dies on one step and
        // covers the same distance.
        fx->lifetime = {0.5f, 0.5f};
        fx->speed = {100, 100};
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) app.Tick(kDt);
    }
    DrawList Drawn() const {
        DrawList list;
        UIDrawContext ctx;
        fx->Draw(list, ctx);
        return list;
    }
};

TEST_F(ParticleEffectTest, BurstFliesOutAndDiesAfterItsLifetime) {
    EXPECT_FALSE(fx->IsAlive());
    fx->Play();
    EXPECT_EQ(fx->particles().size(), 12u);
    EXPECT_FALSE(fx->IsEmitting());  // a burst only
    Tick(15);
    for (const auto& p : fx->particles()) EXPECT_NEAR(p.pos.Length(), 25, 0.1f);  // 100 units/s for 0.25 s
    // 29 ticks are 0.483 s, just inside the 0.5 s life; the next tick reaches it and clears the
    // burst.
    Tick(14);
    EXPECT_EQ(fx->particles().size(), 12u);
    Tick();
    EXPECT_TRUE(fx->particles().empty());
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleEffectTest, StreamEmitsAtItsRateForItsDurationAndStopEndsIt) {
    fx->burst = 0;
    fx->rate = 30;
    fx->duration = 1;
    // A life of 5 s outlasts the test, so the counts depend on emission alone.
    fx->lifetime = {5, 5};
    fx->Play();
    Tick(30);
    EXPECT_EQ(fx->particles().size(), 15u);
    // 70 ticks are 1.17 s; a stream that ignored its duration would have made 35.
    Tick(40);
    EXPECT_EQ(fx->particles().size(), 30u);  // emission over after 1 s
    EXPECT_FALSE(fx->IsEmitting());

    fx->loop = true;
    fx->Play();
    Tick(30);
    fx->Stop();
    size_t n = fx->particles().size();
    Tick(30);
    EXPECT_EQ(fx->particles().size(), n);  // in flight, nothing new
    EXPECT_TRUE(fx->IsAlive());
    fx->Stop(true);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleEffectTest, GravityPullsDownAndTheCapHolds) {
    // With no spread at angle 0 the particles leave along +x. After 20 ticks, a third of a second,
    // x is about 33 and the fall about 33, so the bounds leave room for the integration method.
    fx->angle = 0;
    fx->spread = 0;
    fx->gravity = 600;
    fx->maxParticles = 5;
    fx->Play();
    EXPECT_EQ(fx->particles().size(), 5u);
    Tick(20);
    for (const auto& p : fx->particles()) {
        EXPECT_GT(p.pos.x, 30);
        EXPECT_LT(p.pos.y, -10);
    }
}

TEST_F(ParticleEffectTest, SameSeedSameFlight) {
    fx->spread = 180;
    fx->speed = {50, 300};
    fx->Play();
    Tick(10);
    auto first = fx->particles();
    // The first flight is 0.17 s into a 0.5 s life here, so Play has to drop those particles and
    // restart the random sequence for sizes and positions to match.
    fx->Play();
    Tick(10);
    ASSERT_EQ(first.size(), fx->particles().size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].pos, fx->particles()[i].pos);
}

TEST_F(ParticleEffectTest, DrawsOneQuadPerParticleFadingAndShrinking) {
    fx->burst = 3;
    fx->startSize = {20, 20};
    fx->endSize = 0;
    fx->startColor = {1, 1, 1, 1};
    fx->endColor = {1, 1, 1, 0};
    // The tint multiplies the particle colour: white times red is drawn red.
    fx->SetColor({1, 0, 0, 1});
    EXPECT_TRUE(Drawn().commands.empty());
    fx->Play();
    DrawList at0 = Drawn();
    ASSERT_EQ(at0.commands.size(), 3u);
    EXPECT_EQ(at0.commands[0].color, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(at0.commands[0].corners[2].x - at0.commands[0].corners[0].x, 20, 1e-3);
    Tick(15);  // half its life
    DrawList half = Drawn();
    ASSERT_EQ(half.commands.size(), 3u);
    EXPECT_NEAR(half.commands[0].color.a, 0.5f, 1e-3);
    EXPECT_NEAR(half.commands[0].corners[2].x - half.commands[0].corners[0].x, 10, 1e-2);
}

TEST(ParticleEffectTemplateTest, LoadsFromATemplateAndPlaysOnEnable) {
    RegisterAnimationComponents();
    App app;
    LogCapture log;
    // The angle is text on purpose: it must be logged as an error while the other fields still
    // load.
    auto tree = Prefabs::Parse(R"({ "name": "Fx", "active": false, "components": [ { "type": "ParticleEffect",
        "burst": 8, "lifetime": [0.2, 0.4], "speed": 50, "gravity": 10, "playOnEnable": true, "seed": 3,
        "startColor": "#FF0000FF", "endColor": "#00FF0000", "startSize": [4, 8], "angle": "up" } ] })",
                               "TestFx");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "\"angle\" is not a number"));
    GameObject* g = GameObject::Instantiate(*tree);
    auto* fx = g->GetComponent<ParticleEffect>();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->burst, 8);
    EXPECT_FLOAT_EQ(fx->lifetime.max, 0.4f);
    EXPECT_EQ(fx->startColor, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(fx->raycastTarget);
    // playOnEnable waits for activation, so an inactive instance holds no particles yet.
    EXPECT_TRUE(fx->particles().empty());
    g->SetActive(true);
    EXPECT_EQ(fx->particles().size(), 8u);
    app.Run(30);
    EXPECT_FALSE(fx->IsAlive());
}

}  // namespace
