#pragma once
// A live 9 by 9 board built from the real templates, with helpers to fill cells and to
// hold a piece over the board the way a drag does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BlockSounds.h"
#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "support/BoardCounts.h"
#include "board/BoardComponents.h"
#include "board/DataBlockStyles.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Image.h"

class BoardFixture : public ::testing::Test {
public:
    engine::App app;
    engine::GameObject* root = nullptr;
    MainMap* map = nullptr;

    void SetUp() override {
        RegisterBoardComponents();
        auto& reg = engine::ComponentRegistry::Instance();
        if (!reg.Has("Image")) reg.Register<engine::Image>();
        root = engine::GameObject::Create("ItemBoard");
        map = root->AddComponent<MainMap>();
        map->mapTransform = engine::GameObject::Create("Map", root);
        map->CreateMap(9, true);
    }

    BlockMap* Cell(int r, int c) const { return map->mapBlockList[r][c]; }
    // As a level fills a cell: the count, and a block picture when there is a block.
    void Fill(int r, int c, int count = 1) {
        Cell(r, c)->SetClearCount(count);
        if (count > 0) Cell(r, c)->SetImage(nullptr);
        else Cell(r, c)->HideMatchingImage();
    }
    // Fills a whole row except the given columns.
    void FillRow(int r, std::vector<int> except = {}) {
        for (int c = 0; c < 9; ++c)
            if (std::find(except.begin(), except.end(), c) == except.end()) Fill(r, c);
    }
    void FillColumn(int c, std::vector<int> except = {}) {
        for (int r = 0; r < 9; ++r)
            if (std::find(except.begin(), except.end(), r) == except.end()) Fill(r, c);
    }
    // A piece of the catalogue shape, sitting in its own tray slot.
    BlockContainer* Piece(int id) {
        engine::GameObject* slot = engine::GameObject::Create("Slot" + std::to_string(id), root);
        BlockContainer* p = BlockContainer::Create(slot);
        EXPECT_TRUE(p->Init(*DataBlockStyles::Shared().FindStyle(id)));
        return p;
    }
    // The drag step of one position: the anchor square over cell (r, c), shadow and the
    // lines it would clear. True when the piece fits there.
    bool HoldAt(BlockContainer* p, int r, int c) {
        const bool fits = p->MatchingAtCell(*map, map->GetCell(r, c));
        lines = map->CheckFullFilled(p->matchingMapBlocks);
        return fits;
    }
    void Drop(BlockContainer* p, int r, int c) {
        ASSERT_TRUE(HoldAt(p, r, c)) << "piece does not fit at " << r << "," << c;
        p->Match(BlockSounds::Silent());
        cleared = map->ClearBlocks(lines);
        lines = {};
    }
    // What the last HoldAt found and the last Drop cleared.
    MainMap::CompletedLines lines;
    MainMap::Cleared cleared;
    int CountState(BlockState s) const { return nf_test::CountState(*map, s); }
    int CountHighLights() const { return nf_test::CountHighLights(*map); }
    void RunSeconds(float s) { app.Run(int(s * 60 + 0.5f)); }
};
