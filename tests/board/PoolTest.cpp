/*
 * Checks the pools of game objects and sprites and the delayed calls against a running engine. An
 * object counts as free while it is parked under the pool's own game object, so a caller takes it
 * into use by giving it another parent, and collecting parks it again and switches it off.
 */
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/CoroutineController.h"
#include "ui/GameObjectPool.h"
#include "ui/UISpritePool.h"

namespace {

class Pools : public ::testing::Test {
protected:
    // Members are built in declaration order, so the engine is up before the two initialisers
    // below create an object and fetch the pool.
    engine::App app;
    engine::GameObject* tpl = engine::GameObject::Create("Template");
    GameObjectPool* pool = GameObjectPool::Instance();
};

TEST_F(Pools, ObjectInUseIsNotHandedOutTwice) {
    engine::GameObject* user = engine::GameObject::Create("Board");
    engine::GameObject* a = pool->CreateObject("fx", tpl);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool->CreateObject("fx", tpl), a) << "a fresh copy is parked under the pool, so still free";
    a->SetParent(user);  // taken into use
    engine::GameObject* b = pool->CreateObject("fx", tpl);
    EXPECT_NE(b, a);
    b->SetParent(user);
    pool->CollectObject(a);
    pool->CollectObject(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->parent(), pool->gameObject());
    engine::GameObject* c = pool->CreateObject("fx", tpl);
    EXPECT_EQ(c, a) << "the first free one is reused";
    EXPECT_TRUE(c->activeSelf());
    // Four requests made only two objects: the second and the last were both answered with the
    // first one.
    EXPECT_EQ(pool->cache["fx"].size(), 2u);
}

TEST_F(Pools, FindGoNeverCreates) {
    EXPECT_EQ(pool->FindGo("never"), nullptr);
    EXPECT_EQ(pool->cache.count("never"), 0u);
    engine::GameObject* piece = engine::GameObject::Create("BlockStyle3");
    pool->Add("3", piece);
    EXPECT_EQ(pool->FindGo("3"), nullptr) << "active and not parked: in use";
    pool->CollectObject(piece);
    EXPECT_EQ(pool->FindGo("3"), piece);
    // Collecting switched the piece off, so the lookup itself must switch it on again.
    EXPECT_TRUE(piece->activeSelf());
}

TEST_F(Pools, PoolIsASingleInstance) {
    EXPECT_EQ(GameObjectPool::Instance(), pool);
    pool->PreCreateAnim();  // effect templates may be missing: logged, nothing made
    EXPECT_EQ(GameObjectPool::Instance(), pool);
}

TEST_F(Pools, SpriteByExactName) {
    UISpritePool& sprites = UISpritePool::Instance();
    sprites.LoadAllSprite();
    ASSERT_FALSE(sprites.allSpritesList.empty()) << "the build's pictures under Texture/";
    auto s = sprites.GetSpriteByName("block_bg_x144");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "block_bg_x144");
    EXPECT_EQ(sprites.GetSpriteByName("block_bg"), nullptr);
    EXPECT_EQ(sprites.GetSpriteByName("missing_picture"), nullptr);
}

TEST_F(Pools, DelayedCalls) {
    int frame = 0, timed = 0;
    CoroutineController::DoWaitToDo([&] { ++frame; });
    CoroutineController::DoWaitToDo(0.5f, [&] { ++timed; });
    // Even the call without a delay must not run inside DoWaitToDo; it waits for the engine to
    // advance.
    EXPECT_EQ(frame, 0);
    app.Run(1);
    app.Run(1);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(timed, 0);
    // Two frames were too short for the 0.5 s delay, and thirty more must cover it.
    app.Run(30);
    EXPECT_EQ(timed, 1);
    EXPECT_EQ(frame, 1);
}

}  // namespace
