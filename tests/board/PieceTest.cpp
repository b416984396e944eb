/*
 * Tests a piece from its spawn through turning, dragging and dropping to parking and recycling,
 * together with the hold slot that can keep one piece. The tests call the piece's methods directly
 * and then compare its matrix, its squares and the board cells with expected values. Turns, the
 * spawn slide and the pop of a placed block are animations, so time has to be run before their end
 * state is read. Later fixtures build on the first one: one adds a hold slot, the other moves
 * pieces in world space so that cells and slot are found by position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/BlockSounds.h"
#include "BoardFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ui/BoxCollider2D.h"
#include <nlohmann/json.hpp>

namespace {

class Pieces : public BoardFixture {
protected:
    // Waits because a tap during a running turn is ignored: two calls without the wait would give
    // one quarter turn, not two.
    void Turn(BlockContainer* p) {
        p->RotateInClockWise(BlockSounds::Silent());
        RunSeconds(0.3f);  // let the quarter turn finish
    }
    // Where a square of a matrix of this size sits in the piece when nothing is turned.
    static engine::Vec2 CellCentre(Location l, int rows, int cols) {
        // Squares are 56 apart around the piece's centre, with y pointing up while rows count
        // down. In a 2 by 3 matrix, (0, 0) lies at (-56, 28) and (1, 2) at (56, -28).
        return {(l.cloumnIndex - (cols - 1) / 2.0f) * 56, ((rows - 1) / 2.0f - l.rowIndex) * 56};
    }
};

TEST_F(Pieces, InitNamesAndLaysOutTheSquares) {
    BlockContainer* p = Piece(16);
    EXPECT_EQ(p->gameObject()->name, "BlockStyle16");
    ASSERT_EQ(p->blocks.size(), 4u);
    EXPECT_EQ(p->firstBlock, p->blocks[0]);
    // Shape 16 is 111/001. Its squares are listed row by row, and the first of them is the anchor.
    const Location expect[] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p->blocks[i]->location, expect[i]);
        EXPECT_EQ(p->blocks[i]->gameObject()->name,
                  "Block-" + std::to_string(expect[i].rowIndex) + "-" + std::to_string(expect[i].cloumnIndex));
        EXPECT_EQ(p->blocks[i]->transform().anchoredPosition, CellCentre(expect[i], 2, 3));
    }
    EXPECT_FALSE(p->isSymmetry);
    // Compares the pointers, not the contents: the matrix is shared with the catalogue, so a turn
    // has to give the piece another matrix instead of changing this one.
    EXPECT_EQ(p->transferMatrix, p->originMatrix) << "the catalogue matrix itself until the first turn";
}

TEST_F(Pieces, SpawnSlidesUpIntoTheSlot) {
    BlockContainer* p = Piece(1);
    // Read before the test runs any time, while the piece is still 1150 below its slot. Tests that
    // need a piece at rest run 0.4 seconds first for this reason.
    EXPECT_FLOAT_EQ(p->transform().localPosition().y, -1150.0f);
    RunSeconds(0.4f);
    EXPECT_NEAR(p->transform().localPosition().y, 0.0f, 1e-3);
}

TEST_F(Pieces, ShapeWithoutSquaresIsRefused) {
    engine::LogCapture log;
    BlockContainer* p = Piece(1);
    size_t before = p->blocks.size();
    // One style has an empty matrix, the other none at all. Init must turn both down before it
    // touches the piece, which keeps its old id and squares.
    EXPECT_FALSE(p->Init(BlockStyle(99, ContainerLevel::easy, std::make_shared<const BlockMatrix>())));
    EXPECT_FALSE(p->Init(BlockStyle(98, ContainerLevel::easy, nullptr)));
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "has no squares"));
    EXPECT_EQ(p->id, 1);
    EXPECT_EQ(p->blocks.size(), before);
}

// The shape's matrix after one clockwise turn, written row by row with slashes between, and where
// its anchor square is then.
struct TurnCase {
    int shape;
    const char* once;
    Location anchorAfterOne;
};

TEST_F(Pieces, QuarterTurnGivesMatrixAnchorAndBackAfterFour) {
    // A clockwise turn takes (r, c) to (c, rows - 1 - r). Shape 16, 111/001, has two rows: (0, 0)
    // goes to (0, 1) and (1, 2) to (2, 0), which gives 01/01/11. Shape 12 shows that the anchor is
    // not simply the first filled square again: (0, 0) is filled after the turn, yet the anchor is
    // on (0, 1).
    const TurnCase cases[] = {
        {16, "01/01/11", {0, 1}},
        {26, "01/11/01", {0, 1}},
        {5, "1/1/1/1/1", {0, 0}},
        {12, "11/10", {0, 1}},
    };
    for (const TurnCase& k : cases) {
        SCOPED_TRACE(k.shape);
        BlockContainer* p = Piece(k.shape);
        // Lets the spawn slide end before the turn starts.
        RunSeconds(0.4f);
        Block* before = p->firstBlock;
        Turn(p);
        EXPECT_EQ(p->transferMatrix->ToString(), k.once);
        EXPECT_EQ(p->firstBlock->location, k.anchorAfterOne);
        if (k.shape == 16 || k.shape == 26) EXPECT_EQ(p->firstBlock, before) << "the same square as before the turn";
        EXPECT_TRUE(p->CheckShapeChanged());
        EXPECT_EQ(p->originMatrix, DataBlockStyles::Shared().FindStyle(k.shape)->matrix) << "catalogue untouched";
        // Drawn as the matrix says: seen on screen, each square sits where its new
        // coordinate in the turned matrix puts it.
        const int rows = p->transferMatrix->rows(), cols = p->transferMatrix->columns();
        for (Block* b : p->blocks) {
            // World positions take in the rotation of the piece itself, which the squares' local
            // positions would leave out.
            engine::Vec2 offset = b->transform().position().xy() - p->transform().position().xy();
            engine::Vec2 want = CellCentre(b->location, rows, cols);
            EXPECT_NEAR(offset.x, want.x, 0.5f) << b->gameObject()->name;
            EXPECT_NEAR(offset.y, want.y, 0.5f) << b->gameObject()->name;
        }
        // Three more turns make four. The matrix is then compared by its text, since equal
        // contents are what counts here, not the same object.
        for (int i = 0; i < 3; ++i) Turn(p);
        EXPECT_EQ(p->transferMatrix->ToString(), p->originMatrix->ToString());
        EXPECT_FALSE(p->CheckShapeChanged());
    }
}

TEST_F(Pieces, SecondTapWhileTurningIsIgnored) {
    BlockContainer* p = Piece(16);
    p->RotateInClockWise(BlockSounds::Silent());
    p->RotateInClockWise(BlockSounds::Silent());
    RunSeconds(0.3f);
    EXPECT_EQ(p->transferMatrix->ToString(), "01/01/11");
    // Folds both ways of writing the angle into one: -90 + 360 is 270, and 270 + 360 = 630 leaves
    // 270 as well.
    EXPECT_NEAR(std::fmod(p->transform().rotationZ + 360.0f, 360.0f), 270.0f, 0.01f);
}

// A piece recycled mid-turn must not finish the turn afterwards with an upright matrix.
TEST_F(Pieces, ResetDuringATurnLeavesThePieceUpright) {
    BlockContainer* p = Piece(16);
    const float origin = p->transform().rotationZ;
    p->RotateInClockWise(BlockSounds::Silent());
    // Much shorter than the turn, so Reset meets it halfway.
    app.Run(3);
    p->Reset();
    RunSeconds(0.5f);
    EXPECT_FALSE(p->CheckShapeChanged());
    EXPECT_NEAR(p->transform().rotationZ, origin, 0.01f);
    // The squares have a rotation of their own, which must return to its start along with the
    // piece's.
    for (Block* b : p->blocks) EXPECT_NEAR(b->transform().rotationZ, b->originRotation, 0.01f);
    EXPECT_EQ(p->firstBlock, p->blocks[0]);
    // The last square of shape 16 is back on its catalogue coordinate; a finished turn would have
    // it on (2, 0).
    EXPECT_EQ(p->blocks[3]->location, Location(1, 2));
}

TEST_F(Pieces, YOffsetFollowsTheRowCount) {
    struct Case {
        int shape;
        int turns;
        float offset;
    };
    // The rows of the turned matrix count, not those of the catalogue: shape 5 is one row with
    // offset 1.1 and after a turn five rows with 1.6. Shape 16 goes from two rows to three and so
    // gets 1.4, like shape 7.
    const Case cases[] = {{5, 0, 1.1f}, {5, 1, 1.6f}, {1, 0, 1.1f}, {7, 0, 1.4f}, {8, 0, 1.6f}, {16, 1, 1.4f}};
    for (const Case& k : cases) {
        BlockContainer* p = Piece(k.shape);
        for (int i = 0; i < k.turns; ++i) Turn(p);
        p->UpdateYOffset();
        EXPECT_FLOAT_EQ(p->yOffset, k.offset) << "shape " << k.shape << " turns " << k.turns;
    }
}

TEST_F(Pieces, TapOrDragByThirtyFivePixels) {
    struct Case {
        engine::Vec2 move;
        bool drag;
    };
    // Each axis is measured by itself and must exceed 35: (35, 35) is still a tap although the
    // finger went about 49.5 pixels, while 35.5 along one axis is a drag.
    const Case cases[] = {{{35, 35}, false}, {{-35, -35}, false}, {{35.5f, 0}, true},
                          {{0, 35.5f}, true}, {{-35.5f, 10}, true}, {{0, 0}, false}};
    BlockContainer* p = Piece(2);
    for (const Case& k : cases) {
        // The flag true marks the start of a touch. The piece is reused, so each case has to
        // replace the start point of the one before.
        p->UpdateTouchPos({100, 200}, true);
        p->UpdateTouchPos(engine::Vec2{100, 200} + k.move, false);
        p->CheckIsMoveOrRotate();
        EXPECT_EQ(p->canMove, k.drag) << k.move.x << "," << k.move.y;
        EXPECT_EQ(p->canRotate, !k.drag);
    }
}

TEST_F(Pieces, PickedUpScaleAndSquareSize) {
    BlockContainer* p = Piece(10);
    p->SetScale(true, true);
    // The second flag enlarges a held piece by another 5 percent, 2.4 * 1.05 = 2.52. It has no
    // effect on a piece that is put down, which returns to 1.
    EXPECT_FLOAT_EQ(p->transform().localScale.x, 2.52f);
    EXPECT_EQ(p->blocks[0]->transform().size(), engine::Vec2(51, 51));
    EXPECT_FALSE(p->TriggerOn()) << "no touches while held";
    p->SetScale(true, false);
    EXPECT_FLOAT_EQ(p->transform().localScale.x, 2.4f);
    p->SetScale(false, true);
    EXPECT_FLOAT_EQ(p->transform().localScale.x, 1.0f);
    EXPECT_EQ(p->blocks[0]->transform().size(), engine::Vec2(56, 56));
    EXPECT_TRUE(p->TriggerOn());
}

TEST_F(Pieces, PickedPieceComesToTheFrontAndFloatsAboveTheFinger) {
    BlockContainer* a = Piece(7);  // three rows
    // Gives the first piece a later neighbour, so that coming to the front really has to move its
    // slot.
    Piece(2);
    engine::GameObject* slot = a->gameObject()->parent();
    a->ClickScale(true);
    EXPECT_EQ(slot->GetSiblingIndex(), int(root->childCount()) - 1) << "its slot is drawn last";
    // DragMove adds the stored offset, so it must be brought up to date first; three rows give the
    // 1.4 expected below.
    a->UpdateYOffset();
    engine::Vec2 finger{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    a->DragMove(finger);
    engine::Vec3 w = engine::Camera::main().ScreenToWorldPoint({finger.x, finger.y, 0});
    EXPECT_NEAR(a->transform().position().x, w.x, 1e-4);
    EXPECT_NEAR(a->transform().position().y, w.y + 1.4f, 1e-4);
    EXPECT_NEAR(a->transform().position().z, 90.0f, 1e-3);
}

TEST_F(Pieces, DropFillsExactlyTheShadowCells) {
    BlockContainer* p = Piece(10);
    ASSERT_TRUE(HoldAt(p, 2, 2));
    EXPECT_EQ(CountState(BlockState::halfFilled), 4);
    p->Match(BlockSounds::Silent());
    EXPECT_EQ(CountState(BlockState::filled), 4);
    for (auto [r, c] : {std::pair{2, 2}, {2, 3}, {3, 2}, {3, 3}}) {
        EXPECT_EQ(Cell(r, c)->blockState, BlockState::filled);
        EXPECT_EQ(Cell(r, c)->clearCount, 1);
        EXPECT_TRUE(Cell(r, c)->FaceShown());
    }
    // The squares let go of their cells after the drop, so the piece no longer refers to cells
    // that now belong to the board.
    for (Block* b : p->blocks) EXPECT_EQ(b->matchingMapBlock(), nullptr);
}

TEST_F(Pieces, ShadowFollowsTheAnchorAndOnlyWhereItFits) {
    BlockContainer* p = Piece(3);  // 111
    EXPECT_TRUE(HoldAt(p, 0, 6));
    EXPECT_EQ(CountState(BlockState::halfFilled), 3);
    // Columns 7, 8 and 9 would be needed, and the board ends at 8. The failed attempt must also
    // take away the shadow of the position before it.
    EXPECT_FALSE(HoldAt(p, 0, 7)) << "the last square would be off the board";
    EXPECT_EQ(CountState(BlockState::halfFilled), 0);
    Fill(5, 5);
    // The piece would cover columns 4 to 6, and 5 is filled; from column 6 it just fits beside it.
    EXPECT_FALSE(HoldAt(p, 5, 4));
    EXPECT_TRUE(HoldAt(p, 5, 6));
    EXPECT_EQ(Cell(5, 6)->blockState, BlockState::halfFilled);
}

// Leaving the board without a drop takes the shadow and the line highlight along, or the
// forgotten halfFilled cell would count as occupied and a later drop would clear a row
// with a hole in it.
TEST_F(Pieces, ShadowIsRemovedWhenThePieceLeavesWithoutADrop) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below capture nothing and get the piece and the
        // slot handed in.
        void (*leave)(BlockContainer*, SaveBox*);
    };
    const Case cases[] = {
        {"snap back", [](BlockContainer* p, SaveBox*) { p->GoBackOriginPosition(BlockSounds::Silent()); }},
        {"park in the hold slot",
         [](BlockContainer* p, SaveBox* s) { p->extraArea = s; p->MoveToTransferStation(s->extraLocation.Get(), BlockSounds::Silent()); }},
        {"recycle", [](BlockContainer* p, SaveBox*) { p->Reset(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new board for each case, so that the filled row and the pieces dropped in the last
        // round do not carry over.
        map->CreateMap(9, true);
        engine::GameObject* slotGo = engine::GameObject::Create("SaveBox", root);
        SaveBox* slot = slotGo->AddComponent<SaveBox>();
        slot->extraLocation = engine::GameObject::Create("ExtraLocation", slotGo);
        slot->Init();
        FillRow(4, {2});
        BlockContainer* p = Piece(1);
        ASSERT_TRUE(HoldAt(p, 4, 2));
        // Eight and not nine: the shadow cell at (4, 2) completes the row but does not light up
        // itself.
        ASSERT_EQ(CountHighLights(), 8);
        k.leave(p, slot);
        EXPECT_EQ(CountState(BlockState::halfFilled), 0);
        EXPECT_EQ(CountHighLights(), 0);
        // Dropping another piece elsewhere makes the board look for full lines again, which would
        // bring a leftover shadow in row 4 to light.
        Drop(Piece(1), 0, 0);
        EXPECT_EQ(cleared.lines, 0) << "row 4 still has its hole";
        EXPECT_EQ(Cell(4, 2)->blockState, BlockState::unfilled);
    }
}

class HoldSlot : public Pieces {
protected:
    SaveBox* slot = nullptr;
    engine::BoxCollider2D* hitArea = nullptr;
    void SetUp() override {
        Pieces::SetUp();
        engine::GameObject* g = engine::GameObject::Create("SaveBox", root);
        slot = g->AddComponent<SaveBox>();
        hitArea = g->AddComponent<engine::BoxCollider2D>();
        // Set before Init, which switches the hit area on for an empty slot and off for a full
        // one.
        slot->boxCollider2d = hitArea;
        slot->extraLocation = engine::GameObject::Create("ExtraLocation", g);
        slot->Init();
    }
    // Sets extraArea by hand, as CheckCanPlaceInExtraArea does when a piece is held over the slot.
    void Park(BlockContainer* p) {
        p->extraArea = slot;
        p->MoveToTransferStation(slot->extraLocation.Get(), BlockSounds::Silent());
    }
};

TEST_F(HoldSlot, KeepsOnePieceAndRefusesASecond) {
    EXPECT_TRUE(slot->GetEmpty());
    EXPECT_EQ(slot->gameObject()->tag, "SaveBox");
    EXPECT_TRUE(hitArea->enabled());
    BlockContainer* a = Piece(2);
    BlockContainer* b = Piece(3);
    engine::GameObject* bHome = b->gameObject()->parent();
    Park(a);
    EXPECT_FALSE(slot->GetEmpty());
    EXPECT_FALSE(hitArea->enabled());
    EXPECT_EQ(a->blockArea, BlockArea::extraArea);
    EXPECT_EQ(a->gameObject()->parent(), slot->extraLocation.Get());
    // Park does not go through the hit area, so the switched-off collider cannot stop the second
    // piece here; the move itself has to refuse it.
    Park(b);
    EXPECT_EQ(b->gameObject()->parent(), bHome) << "the second piece stays in its tray slot";
    EXPECT_EQ(b->blockArea, BlockArea::containerArea);
    // Placing the parked piece empties the slot again.
    Drop(a, 7, 0);
    EXPECT_TRUE(slot->GetEmpty());
    EXPECT_TRUE(hitArea->enabled());
    EXPECT_EQ(a->blockArea, BlockArea::containerArea);
    // The piece must forget the slot as well, or it would still point to a place it has left.
    EXPECT_FALSE(a->extraArea);
}

TEST_F(HoldSlot, InitSeesAPieceAlreadyParked) {
    BlockContainer* a = Piece(2);
    // Puts the piece under the slot without Park, so the slot is not told. Init has to find it
    // there by itself.
    a->SetParent(slot->extraLocation.Get(), false);
    slot->Init();
    EXPECT_FALSE(slot->GetEmpty());
    EXPECT_FALSE(hitArea->enabled());
}

TEST_F(HoldSlot, HintDrivesTheScreensAnimationFlag) {
    auto* anim = root->AddComponent<engine::Animator>();
    // The smallest controller that will do: the one flag the slot drives and a single state
    // without a clip.
    anim->SetController(nlohmann::json::parse(R"({"parameters": {"hinting": false}, "layers": [{"states": {"Idle": null}, "default": "Idle"}]})"),
                        "test");
    slot->SetAnimator(anim);
    // Stopping a hint that was never shown must leave the flag off and do no more.
    slot->StopHint();
    EXPECT_FALSE(slot->hinting);
    slot->ShowHint();
    EXPECT_TRUE(slot->hinting);
    EXPECT_TRUE(anim->GetBool("hinting"));
    Park(Piece(1));
    EXPECT_FALSE(slot->hinting) << "parking stops the blinking";
    EXPECT_FALSE(anim->GetBool("hinting"));
}

TEST_F(Pieces, RotationIconNeverOnASymmetricPiece) {
    // Shapes 10 and 1 look the same after a turn, so they get no icon even when it is asked for.
    for (auto [shape, shown] : {std::pair{16, true}, {10, false}, {1, false}, {2, true}}) {
        BlockContainer* p = Piece(shape);
        p->ShowRotationIcon(true);
        EXPECT_EQ(p->goRotationTip->activeSelf(), shown) << shape;
        EXPECT_EQ(p->goRotationTip->GetSiblingIndex(), int(p->gameObject()->childCount()) - 1) << "drawn on top";
        p->ShowRotationIcon(false);
        EXPECT_FALSE(p->goRotationTip->activeSelf());
    }
}

TEST_F(Pieces, PlacedBlockPopsIn) {
    BlockContainer* p = Piece(1);
    ASSERT_TRUE(HoldAt(p, 0, 0));
    p->Match(BlockSounds::Silent());
    engine::GameObject* face = Cell(0, 0)->mFaceImg.Get();
    // Read before any time runs: the face starts at 0.8 of its size and grows to full size within
    // the 0.3 seconds below.
    EXPECT_NEAR(face->transform().localScale.x, 0.8f, 1e-4);
    RunSeconds(0.3f);
    EXPECT_NEAR(face->transform().localScale.x, 1.0f, 1e-4);
}

}  // namespace

namespace {

// Here cells and slot are found from where the piece is in the world, so a piece must have ended
// its spawn slide before it is moved, or the slide would carry it off again.
class HitTests : public Pieces {
protected:
    // Puts the piece so that its anchor square's centre lies on the centre of cell (r, c).
    void Hover(BlockContainer* p, engine::Vec2 world) {
        engine::Vec2 anchor = p->firstBlock->transform().position().xy();
        engine::Vec3 at = p->transform().position();
        // Shifts the whole piece by the distance its anchor is off and keeps its depth. For shape
        // 13, 01/11, the anchor lies 28 right of and 28 above the centre, so the centre ends up 28
        // left of and below the target.
        p->transform().SetPosition({at.x + world.x - anchor.x, at.y + world.y - anchor.y, at.z});
    }
    engine::Vec2 CentreOf(int r, int c) {
        auto& t = Cell(r, c)->transform();
        // Goes through the middle of the rect because a transform's own position is its pivot,
        // which need not be the centre.
        return t.TransformPoint(t.rect().Center());
    }
};

TEST_F(HitTests, SquareFindsTheFreeCellUnderIt) {
    BlockContainer* p = Piece(1);
    RunSeconds(0.4f);
    Hover(p, CentreOf(3, 4));
    p->firstBlock->MatchingByRay();
    EXPECT_EQ(p->firstBlock->matchingMapBlock(), Cell(3, 4));
    Cell(3, 4)->ShowMatchShadowImage(nullptr);
    p->firstBlock->MatchingByRay();
    EXPECT_EQ(p->firstBlock->matchingMapBlock(), Cell(3, 4)) << "a shadow cell is free";
    Fill(3, 4);
    // The square still holds the match from the call before, so a miss has to clear it and not
    // just leave it alone.
    p->firstBlock->MatchingByRay();
    EXPECT_EQ(p->firstBlock->matchingMapBlock(), nullptr) << "no match over a filled cell";
    Hover(p, CentreOf(0, 0) + engine::Vec2(-200, 200));
    p->firstBlock->MatchingByRay();
    EXPECT_EQ(p->firstBlock->matchingMapBlock(), nullptr) << "off the board";
}

TEST_F(HitTests, DragOverTheBoardCastsTheShadow) {
    BlockContainer* p = Piece(13);  // 01 / 11, anchor on top
    RunSeconds(0.4f);
    Hover(p, CentreOf(2, 5) + engine::Vec2(30, -30));  // anywhere inside the cell
    p->MatchingByFirstBlock(*map);
    ASSERT_TRUE(p->isMatch);
    ASSERT_EQ(p->matchingMapBlocks.size(), 3u);
    // The squares come in the order (0, 1), (1, 0), (1, 1). With the anchor over (2, 5), the
    // second one is a row down and a column to the left, on (3, 4).
    EXPECT_EQ(p->matchingMapBlocks[1], Cell(3, 4));
    EXPECT_EQ(CountState(BlockState::halfFilled), 3);
    // From row 8 the lower squares would need row 9, so the old shadow goes and no new one
    // appears.
    Hover(p, CentreOf(8, 5));
    p->MatchingByFirstBlock(*map);
    EXPECT_FALSE(p->isMatch) << "the lower squares would be off the board";
    EXPECT_EQ(CountState(BlockState::halfFilled), 0);
}

TEST_F(HitTests, PieceOverTheHoldSlot) {
    engine::GameObject* g = engine::GameObject::Create("SaveBox", root);
    // Far from the spot where the pieces rest, so that a piece is over the slot just when the test
    // puts it there.
    g->transform().anchoredPosition = {2000, 0};
    g->transform().SetSize({300, 300});
    SaveBox* slot = g->AddComponent<SaveBox>();
    slot->boxCollider2d = g->AddComponent<engine::BoxCollider2D>();
    slot->extraLocation = engine::GameObject::Create("ExtraLocation", g);
    slot->Init();
    BlockContainer* a = Piece(2);
    BlockContainer* b = Piece(3);
    RunSeconds(0.4f);
    a->transform().SetPosition({2000, 0, 0});
    // Sets both the flag and extraArea, which the move into the slot below relies on.
    a->CheckCanPlaceInExtraArea();
    EXPECT_TRUE(a->canPlaceinExtraArea);
    EXPECT_EQ(a->extraArea.Get(), slot);
    a->MoveToTransferStation(slot->extraLocation.Get(), BlockSounds::Silent());
    b->transform().SetPosition({2000, 0, 0});
    b->CheckCanPlaceInExtraArea();
    EXPECT_FALSE(b->canPlaceinExtraArea) << "the full slot's hit area is off";
    b->transform().SetPosition({-3000, 0, 0});
    b->CheckCanPlaceInExtraArea();
    EXPECT_FALSE(b->canPlaceinExtraArea);
}

}  // namespace
