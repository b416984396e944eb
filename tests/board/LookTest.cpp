// The board's and the pieces' pictures: the 3 by 3 squares alternate their shade, and every
// shape has its own colour, kept when the piece shows its shadow on the board.
#include <gtest/gtest.h>

#include <set>

#include "board/Block.h"
#include "platform/engine/ui/Image.h"
#include "tests/board/BoardFixture.h"

namespace {

std::string SpriteOf(engine::GameObject* go) {
    auto* img = go->GetComponent<engine::Image>();
    return img && img->sprite ? img->sprite->name : "";
}

class LookTest : public BoardFixture {};

TEST_F(LookTest, SquaresAlternateTheirShade) {
    struct Case {
        int r, c;
        bool light;
    } cases[] = {{0, 0, false}, {0, 3, true}, {2, 2, false}, {3, 0, true}, {4, 4, false}, {5, 8, true}, {8, 8, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.r) + "," + std::to_string(k.c));
        EXPECT_EQ(SpriteOf(Cell(k.r, k.c)->gameObject()), k.light ? "block_bg2_x144" : "block_bg_x144");
    }
}

TEST_F(LookTest, BoardWithoutSquaresKeepsOneShade) {
    map->CreateMap(9, false);
    EXPECT_EQ(SpriteOf(Cell(0, 3)->gameObject()), "block_bg_x144");
}

TEST_F(LookTest, ShapesHaveTheirOwnColourOnEverySquare) {
    std::set<std::string> colours;
    for (int id = 1; id <= 8; ++id) {
        BlockContainer* p = Piece(id);
        ASSERT_FALSE(p->blocks.empty());
        std::string first = p->blocks.front()->GetSprite() ? p->blocks.front()->GetSprite()->name : "";
        for (Block* b : p->blocks) EXPECT_EQ(b->GetSprite() ? b->GetSprite()->name : "", first);
        colours.insert(first);
    }
    EXPECT_EQ(colours.size(), 8u) << "eight neighbouring shapes, eight colours";
}

}  // namespace
