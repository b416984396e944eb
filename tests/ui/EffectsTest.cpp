// The effects over the board: pooled copies per key, their labels and times, the collected
// item's motion, the new-best banner and trophy, and the templates they are made from.
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "rules/RoundEffects.h"
#include "tests/ui/UIFixture.h"
#include "ui/AnimationController.h"
#include "ui/DestroyByDelay.h"
#include "ui/GameObjectPool.h"
#include "ui/TransformHelper.h"

using namespace uitest;
using engine::GameObject;
using engine::Ref;

namespace {

// Fixture for the effects tests: it gives the controller a canvas to put effects on, and the tests
// then play effects, step frames and look at what the pool holds. Copies are read straight from
// the pool's cache by key, because most of the play calls used here have their result, if any,
// ignored. Times are counted in frames at 60 per second, so 90 frames stand for 1.5 s.
class EffectsTest : public UIFixture {
protected:
    // The base fixture comes first, as the objects made here need its running app. The terms are
    // loaded before any effect is built so that labels can be translated, and the canvas is handed
    // over before the first play call.
    void SetUp() override {
        UIFixture::SetUp();
        engine::Localization::Load();
        canvasObj = GameObject::Create("FloatCanvas");
        canvasObj->AddComponent<engine::Canvas>();
        fx = AnimationController::Instance();
        fx->SetFloatCanvas(canvasObj);
    }
    static std::string Label(GameObject* effect, const char* child) {
        auto* t = TransformHelper::FindChild<engine::Text>(effect, child);
        return t ? t->text : "<none>";
    }
    // Uses find, not operator[], so that asking about an unknown key gives 0 without adding an
    // empty entry to the cache under test.
    size_t Pooled(const char* key) {
        auto& cache = GameObjectPool::Instance()->cache;
        auto it = cache.find(key);
        return it == cache.end() ? 0 : it->second.size();
    }
    GameObject* canvasObj = nullptr;
    AnimationController* fx = nullptr;
};

TEST_F(EffectsTest, EveryEffectTemplateBuildsWithoutFaults) {
    struct Case {
        const char* name;
        std::vector<const char*> children;
    };
    const Case cases[] = {
        {"ItemEfScore", {"TextScore"}},           {"ItemEfCombo", {"TextNumber", "TextScore"}},
        {"ItemEfGood", {"TextScore"}},            {"ItemNoMoveTip", {}},
        {"Anim_Collect", {}},                     {"ItemEfNewBest", {}},
        {"NewBest", {"trophy002"}},               {"ZeltoCommonMsgDialog", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing starts before the template is built, so messages from building and from the
        // first three frames both count; anything at Warning or above fails the case.
        engine::LogCapture log;
        GameObject* go = engine::Prefabs::Instantiate(c.name, canvasObj);
        ASSERT_NE(go, nullptr);
        Frames(3);
        for (auto& l : log.Lines()) EXPECT_LT(l.level, engine::LogLevel::Warning) << l.text;
        for (const char* child : c.children) EXPECT_NE(TransformHelper::FindChild(go, child), nullptr) << child;
        // Every picture is one of the game's sprites, and every label is translated.
        for (auto* img : go->GetComponentsInChildren<engine::Image>(true)) EXPECT_NE(img->sprite, nullptr) << img->gameObject()->Path();
        // Translation keys begin with PUBLIC_TEXT, as PUBLIC_TEXT_GOOD does, so finding that text
        // in a label means the key itself is being shown.
        for (auto* t : go->GetComponentsInChildren<engine::Text>(true))
            EXPECT_EQ(t->text.find("PUBLIC_TEXT"), std::string::npos) << t->text;
        GameObject::Destroy(go);
    }
}

TEST_F(EffectsTest, OverlappingPointsEffectsUseTwoCopiesAndThenReuseTheFirst) {
    fx->PlayScoreAnim({1, 2, 0}, 20);
    // Played in the same frame as the first, whose copy is still busy, so the pool has to make a
    // second one.
    fx->PlayScoreAnim({-1, 0, 0}, 40);
    // The pool key is spelled ItemEfSocre, while the template built above is ItemEfScore; the two
    // strings are not interchangeable in lookups.
    ASSERT_EQ(Pooled("ItemEfSocre"), 2u);
    GameObject* first = GameObjectPool::Instance()->cache.find("ItemEfSocre")->second[0].Get();
    GameObject* second = GameObjectPool::Instance()->cache.find("ItemEfSocre")->second[1].Get();
    EXPECT_EQ(first->parent(), canvasObj);
    EXPECT_EQ(Label(first, "TextScore"), "+20");
    EXPECT_EQ(Label(second, "TextScore"), "+40");
    EXPECT_NEAR(first->transform().position().x, 1, 1e-4);
    EXPECT_NEAR(first->transform().position().y, 2, 1e-4);
    EXPECT_TRUE(fx->IsAnimsInPlaying());
    Frames(95);  // past 1.5 s
    EXPECT_FALSE(fx->IsAnimsInPlaying());
    // A finished copy is moved under the pool's own object and switched off, not destroyed, which
    // is why the pointers taken above can still be used.
    EXPECT_EQ(first->parent(), GameObjectPool::Instance()->gameObject());
    EXPECT_FALSE(first->activeSelf());
    fx->PlayScoreAnim({0, 0, 0}, 60);
    EXPECT_EQ(Pooled("ItemEfSocre"), 2u);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(Label(first, "TextScore"), "+60");
}

TEST_F(EffectsTest, EachEffectShowsForItsOwnTime) {
    struct Case {
        const char* name;
        std::function<void()> play;
        int frames;  // its time at 60 frames per second
    };
    const Case cases[] = {
        {"combo", [&] { fx->PlayComBoAnim(120, 3); }, 120},
        {"strike", [&] { fx->PlayStrikeAnim({0, 0, 0}, 30); }, 90},
        {"no space", [&] { fx->PlayNoSpaceAnim(); }, 180},
        {"collect", [&] { fx->PlayCollectAnim({0, 0, 0}, {1, 1, 0}); }, 96},
        {"new best", [&] { fx->PlayNewBestAnim(canvasObj); }, 240},
        {"trophy", [&] { fx->PlayGetTrophyAnim(canvasObj, 0); }, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.play();
        EXPECT_TRUE(fx->IsAnimsInPlaying());
        EXPECT_TRUE(fx->isAnimPlaying);
        // Checks two frames before the end and two after it: the combo still plays at frame 118
        // and is over at 122. Each case ends idle, so the next one's playing flag can only come
        // from its own effect.
        Frames(c.frames - 2);
        EXPECT_TRUE(fx->IsAnimsInPlaying());
        Frames(4);
        EXPECT_FALSE(fx->IsAnimsInPlaying());
    }
}

// A pooled copy shown again goes where it is asked for, not where its first showing was,
// for the whole of its time.
TEST_F(EffectsTest, AReusedEffectShowsAtItsNewPlace) {
    struct Case {
        const char* key;
        std::function<void(engine::Vec3)> play;
        int frames;
    };
    const Case cases[] = {
        {"ItemEfSocre", [&](engine::Vec3 p) { fx->PlayScoreAnim(p, 20); }, 90},
        {"ItemEfGood", [&](engine::Vec3 p) { fx->PlayStrikeAnim(p, 30); }, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.play({-300, 100, 0});
        // Four frames past the showing time, so the copy is idle and the next play must take it
        // again instead of making another.
        Frames(c.frames + 4);
        c.play({250, -200, 0});
        ASSERT_EQ(Pooled(c.key), 1u) << "the first copy is reused";
        GameObject* go = GameObjectPool::Instance()->cache.find(c.key)->second[0].Get();
        GameObject* label = TransformHelper::FindChild(go, "TextScore");
        ASSERT_NE(label, nullptr);
        for (int step = 0; step < 4; ++step) {
            // With 90 frames the step is 18, so the samples fall at frames 18, 36, 54 and 72, all
            // inside the showing.
            Frames(c.frames / 5);
            // The number may drift upwards a little while it shows, never towards the old place.
            EXPECT_NEAR(label->transform().position().x, 250, 1e-3) << "frame " << (step + 1) * c.frames / 5;
            // The wide tolerance allows the drift, from -330 to -70, yet still rejects the old
            // height of 100.
            EXPECT_NEAR(label->transform().position().y, -200, 130) << "frame " << (step + 1) * c.frames / 5;
        }
        Frames(c.frames);
    }
}

TEST_F(EffectsTest, TheComboAndStrikeLabelsAndPlaces) {
    fx->PlayComBoAnim(120, 3);
    GameObject* combo = GameObjectPool::Instance()->cache.find("ItemEfCombo")->second[0].Get();
    EXPECT_EQ(Label(combo, "TextNumber"), "x3");
    EXPECT_EQ(Label(combo, "TextScore"), "+120");
    EXPECT_EQ(combo->transform().localPosition(), engine::Vec3(0, 0, 0));
    // A round reaches the effects through the interface it is handed.
    RoundEffects& round = *fx;
    round.PlayStrikeAnim({0.5f, 0.5f, 0}, 30);
    GameObject* good = GameObjectPool::Instance()->cache.find("ItemEfGood")->second[0].Get();
    EXPECT_EQ(Label(good, "TextScore"), "+30");
    EXPECT_EQ(Label(good, "Label"), engine::Localization::Translate("PUBLIC_TEXT_GOOD"));
    round.PlayNoSpaceAnim();
    EXPECT_EQ(Pooled("NoSpace"), 1u);
}

// Follows the motion by frames: 24 to grow to 1.5, 15 of pause, 19 to move while shrinking to 0.8,
// then 16 to shrink to nothing. The callback comes on arrival, around frame 58, well before the
// effect's own 96 frames are over.
TEST_F(EffectsTest, TheCollectedItemGrowsFliesAndShrinks) {
    int finished = 0;
    fx->afterFinishAnimCallBack = [&] { ++finished; };
    GameObject* item = fx->PlayCollectAnim({0, 0, 0}, {2, -1, 0});
    ASSERT_NE(item, nullptr);
    Frames(24);  // 0.4 s
    EXPECT_NEAR(item->transform().localScale.x, 1.5f, 0.02f);
    EXPECT_NEAR(item->transform().position().x, 0, 1e-3);
    Frames(15);  // the 0.25 s pause
    EXPECT_NEAR(item->transform().position().x, 0, 0.05f);
    EXPECT_EQ(finished, 0);
    Frames(19);  // the move and the shrink to 0.8
    EXPECT_NEAR(item->transform().position().x, 2, 1e-3);
    EXPECT_NEAR(item->transform().position().y, -1, 1e-3);
    EXPECT_NEAR(item->transform().localScale.x, 0.8f, 0.05f);
    EXPECT_EQ(finished, 1);
    Frames(16);
    EXPECT_NEAR(item->transform().localScale.x, 0.0f, 1e-3);
    // Brings the total to 104 frames, past the effect's end, to show that ending it does not run
    // the callback a second time.
    Frames(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(EffectsTest, TheTrophyShowsTheRankPictureAndIsDestroyedAfterThreeSeconds) {
    GameObject* t = fx->PlayGetTrophyAnim(canvasObj, 2);
    ASSERT_NE(t, nullptr);
    // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle and
    // could not be tested.
    Ref<GameObject> alive = t;
    auto* img = TransformHelper::FindChild<engine::Image>(t, "trophy002");
    ASSERT_NE(img, nullptr);
    ASSERT_NE(img->sprite, nullptr);
    // Ranks count from zero and picture names from one, so rank 2 shows 003. The child's name,
    // trophy002, does not follow the picture.
    EXPECT_EQ(img->sprite->name, "1x-trophy_003");
    // 170 frames are about 2.83 s and 182 about 3.03 s, either side of the three seconds. The
    // object thus outlives its animation, which counts as playing for only 60 frames.
    Frames(170);
    EXPECT_TRUE(alive);
    Frames(12);
    EXPECT_FALSE(alive);
}

// Banners made without a key are parked like the others but never reused: each new best of a
// long session must not leave one behind.
TEST_F(EffectsTest, TheNewBestBannerIsParkedAndThenRemoved) {
    GameObject* banner = fx->PlayNewBestAnim(canvasObj);
    ASSERT_NE(banner, nullptr);
    Ref<GameObject> alive = banner;
    Frames(242);  // past its 4 s
    ASSERT_TRUE(alive);
    EXPECT_EQ(banner->parent(), GameObjectPool::Instance()->gameObject());
    EXPECT_FALSE(banner->activeSelf());
    // Frame 282 is about 4.7 s: the banner is first parked, then removed within these 40 frames.
    // Code holding the returned pointer must not use it after that.
    Frames(40);
    EXPECT_FALSE(alive);
}

TEST_F(EffectsTest, NoTrophyRankMeansNoTrophyAnimation) {
    // A rank of -1 gives null, marks nothing as playing and leaves the canvas without children, so
    // callers have to expect a null result.
    EXPECT_EQ(fx->PlayGetTrophyAnim(canvasObj, -1), nullptr);
    EXPECT_FALSE(fx->IsAnimsInPlaying());
    EXPECT_EQ(canvasObj->childCount(), 0u);
}

TEST_F(EffectsTest, DestroyByDelayRemovesItsObjectEvenWhenParked) {
    GameObject* go = GameObject::Create("Spark");
    auto* d = go->AddComponent<DestroyByDelay>();
    EXPECT_FLOAT_EQ(d->destroyDelay, 1);
    d->destroyDelay = 0.5f;
    Ref<GameObject> alive = go;
    Frames(2);
    // Switched off after two active frames. The delay of 0.5 s is 30 frames: the object is still
    // there at frame 29 and gone by 33, so being inactive does not stop the countdown.
    go->SetActive(false);
    Frames(27);
    EXPECT_TRUE(alive);
    Frames(4);
    EXPECT_FALSE(alive);
}

}  // namespace
