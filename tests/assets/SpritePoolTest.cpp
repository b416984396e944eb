// The sprite pool over the build's own pictures: listing them all decodes none, the sizes from
// the file headers are the decoded sizes, and a picture decodes when it is first read.
#include <gtest/gtest.h>

#include <set>

#include "assets/AssetPaths.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Sprites.h"
#include "ui/UISpritePool.h"

namespace fs = std::filesystem;

namespace {

class SpritePool : public ::testing::Test {
protected:
    SpritePool() : oldRoots(engine::Resources::Roots()) {
        engine::Resources::SetRoots({asset_paths::TextureDir().parent_path()});
        engine::Sprites::ClearCache();
    }
    ~SpritePool() override {
        UISpritePool::Instance().allSpritesList.clear();
        engine::Sprites::ClearCache();
        engine::Resources::SetRoots(oldRoots);
    }
    std::vector<fs::path> oldRoots;
};

TEST_F(SpritePool, ListsEveryPictureWithoutDecodingIt) {
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(asset_paths::TextureDir()))
        if (e.path().extension() == ".png") files.insert(e.path().stem().string());
    ASSERT_GT(files.size(), 50u) << "the build's pictures under Texture/";

    size_t heldBefore = engine::Texture::ResidentBytes();
    UISpritePool& pool = UISpritePool::Instance();
    pool.LoadAllSprite();
    EXPECT_EQ(engine::Texture::ResidentBytes(), heldBefore);
    ASSERT_EQ(pool.allSpritesList.size(), files.size());

    std::shared_ptr<engine::Sprite> largest;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        auto s = pool.GetSpriteByName(name);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->texture->resident());
        auto decoded = engine::Texture::LoadPng((asset_paths::TextureDir() / (name + ".png")).string(), name);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(s->rect, (engine::Rect{0, 0, static_cast<float>(decoded->width()),
                                         static_cast<float>(decoded->height())}));
        if (!largest || s->rect.width * s->rect.height > largest->rect.width * largest->rect.height) largest = s;
    }

    // First read: decoded, and the same pixels a full load gives.
    const engine::Texture& tex = *largest->texture;
    (void)tex.GetPixel(0, 0);
    EXPECT_TRUE(tex.resident());
    EXPECT_EQ(engine::Texture::ResidentBytes(), heldBefore + tex.rgba().size());
    EXPECT_EQ(tex.rgba(), engine::Texture::LoadPng(tex.file(), "again")->rgba());
}

// Without the pool (a tool, a test) a picture still comes by name; with it, the pool's own.
TEST_F(SpritePool, SpriteOrLoadPrefersThePoolAndFallsBackToTheFile) {
    UISpritePool& pool = UISpritePool::Instance();
    pool.allSpritesList.clear();
    auto loaded = pool.SpriteOrLoad("block_bg_x144");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, "block_bg_x144");
    EXPECT_EQ(pool.SpriteOrLoad("no_such_picture"), nullptr);

    auto own = std::make_shared<engine::Sprite>(*loaded);
    pool.allSpritesList.push_back(own);
    EXPECT_EQ(pool.SpriteOrLoad("block_bg_x144"), own);
}

}  // namespace
