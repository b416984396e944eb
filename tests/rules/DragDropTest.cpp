// Press, drag and release of tray pieces through the round controller.
#include "RoundFixture.h"

using DragDropTest = RoundFixture;

// Runs the same press with the mode's enlarging off and on, since the mode and not the piece picks
// which of the two scales applies.
TEST_F(DragDropTest, PressPicksThePieceUpEnlargedAsTheModeSays) {
    for (bool larger : {false, true}) {
        mode->enlarges = larger;
        Deal({2, 3, 7});
        BlockContainer* piece = TrayPiece(3);
        auto e = Pointer(piece);
        mode->OnPointerDown(e);
        EXPECT_EQ(mode->movingContainer.Get(), piece);
        EXPECT_TRUE(piece->canMove);
        EXPECT_FLOAT_EQ(piece->transform().localScale.x,
                        larger ? BlockContainer::kPickedScaleLarger : BlockContainer::kPickedScale);
        mode->OnPointerUp(e);  // not over the board: back to the tray
        EXPECT_FLOAT_EQ(piece->transform().localScale.x, 1.0f);
    }
}

// The piece is first held where it fits, so that shadow, highlights and lit squares exist, and
// then where it does not. Without the first hold the checks for zero after the release would prove
// nothing.
TEST_F(DragDropTest, ReleaseWhereItDoesNotFitSendsItBackClean) {
    // The listed columns are the gaps: the rest of row 4 is filled and columns 0 to 2 stay open
    // for the 1 by 3 piece.
    FillRow(4, {0, 1, 2});
    Fill(5, 1);
    Deal({3, 1, 1});  // 1 by 3
    BlockContainer* piece = TrayPiece(3);
    auto e = Pointer(piece);
    mode->OnPointerDown(e);
    HoldAt(piece, 4, 0);  // fits and would complete row 4
    ASSERT_TRUE(piece->isMatch);
    // Half filled cells are the piece's shadow on the board. All three squares are lit because all
    // of them lie in the row that would be completed.
    EXPECT_EQ(CountState(BlockState::halfFilled), 3);
    EXPECT_EQ(LitSquares(piece), 3);
    EXPECT_GT(CountHighLights(), 0);
    HoldAt(piece, 5, 0);  // (5, 1) is taken: no fit
    ASSERT_FALSE(piece->isMatch);
    mode->OnPointerUp(e);
    EXPECT_EQ(mode->movingContainer.Get(), nullptr);
    EXPECT_EQ(CountState(BlockState::halfFilled), 0);
    EXPECT_EQ(CountHighLights(), 0);
    EXPECT_EQ(LitSquares(piece), 0);
    EXPECT_FLOAT_EQ(piece->transform().localScale.x, 1.0f);
    // The local position is measured from the piece's place in the tray, so zero means it is back
    // exactly where it was dealt.
    EXPECT_FLOAT_EQ(piece->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(piece->transform().localPosition().y, 0.0f);
    EXPECT_EQ(Tray().size(), 3u);
    // A drop that failed is no move: the round stays in its start state, while a placed piece
    // turns it to playing.
    EXPECT_EQ(mode->gameState, GameState::start);
}

TEST_F(DragDropTest, LitSquaresAreThoseInCompleteLines) {
    FillRow(4, {0});
    FillColumn(0, {4, 5});
    Deal({6, 1, 1});  // 2 by 1 vertical: (4,0) completes row 4, (4,0)+(5,0) column 0
    BlockContainer* piece = TrayPiece(6);
    auto e = Pointer(piece);
    mode->OnPointerDown(e);
    HoldAt(piece, 4, 0);
    // The top square lies in the row and the column, the bottom one in the column only.
    EXPECT_EQ(mode->containerHighLightList.size(), 3u);
    // The highlight list has an entry for each line a cell belongs to: two for (4,0) and one for
    // (5,0), three in all. The square at (4,0) is still a single lit square, hence two here.
    EXPECT_EQ(LitSquares(piece), 2);
}

TEST_F(DragDropTest, DropPlacesScoresAndReturnsThePieceToThePool) {
    Deal({3, 1, 1});
    BlockContainer* piece = TrayPiece(3);
    Drop(piece, 0, 0);
    EXPECT_EQ(CountState(BlockState::filled), 3);
    // One point for each of the three cells placed; no line is completed, so nothing is added.
    EXPECT_EQ(mode->GetCurrentScore(), 3);
    EXPECT_EQ(mode->gameState, GameState::playing);
    // Two pieces are left and no new ones are dealt, as the tray is not yet empty.
    EXPECT_EQ(Tray().size(), 2u);
    EXPECT_FALSE(piece->gameObject()->activeSelf());
    EXPECT_EQ(mode->movingContainer.Get(), nullptr);
}

TEST_F(DragDropTest, SecondFingerChangesNothing) {
    Deal({3, 1, 2});
    BlockContainer* first = TrayPiece(3);
    BlockContainer* other = TrayPiece(2);
    auto one = Pointer(first, 1);
    mode->OnPointerDown(one);
    HoldAt(first, 0, 0);
    ASSERT_TRUE(first->isMatch);
    const engine::Vec3 held = first->transform().position();

    // The second finger has its own pointer id and a different position. If its drag were taken
    // for the first finger's, the held piece would move and the comparison with its earlier
    // position would fail.
    auto two = Pointer(other, 2, {400, 300});
    mode->OnPointerDown(two);
    EXPECT_EQ(mode->movingContainer.Get(), first);
    EXPECT_FALSE(other->canMove);
    mode->OnDrag(two);
    EXPECT_FLOAT_EQ(first->transform().position().x, held.x);
    EXPECT_TRUE(first->isMatch);
    // The held piece fits at this moment, so a release accepted from the wrong finger would place
    // it; the board must stay empty until the first finger lifts.
    mode->OnPointerUp(two);
    EXPECT_EQ(mode->movingContainer.Get(), first);
    EXPECT_EQ(CountState(BlockState::filled), 0);

    mode->OnPointerUp(one);
    EXPECT_EQ(CountState(BlockState::filled), 3);
    EXPECT_EQ(mode->movingContainer.Get(), nullptr);
}

TEST_F(DragDropTest, PressWhilePausedDoesNothing) {
    Deal({3, 1, 2});
    mode->SetPause(true);
    BlockContainer* piece = TrayPiece(3);
    auto e = Pointer(piece);
    mode->OnPointerDown(e);
    EXPECT_EQ(mode->movingContainer.Get(), nullptr);
    EXPECT_FALSE(piece->canMove);
    EXPECT_FLOAT_EQ(piece->transform().localScale.x, 1.0f);
}

TEST_F(DragDropTest, PauseInTheMiddleOfATouchEndsItAtTheNextEvent) {
    Deal({3, 1, 2});
    BlockContainer* piece = TrayPiece(3);
    auto e = Pointer(piece);
    mode->OnPointerDown(e);
    HoldAt(piece, 5, 5);
    // The 1 by 3 piece would need columns 8 to 10, but the last column is 8.
    HoldAt(piece, 5, 8);  // no fit at the edge
    // Pausing does not end the touch by itself; the drag event that follows finds the round paused
    // and sends the piece back.
    mode->SetPause(true);
    mode->OnDrag(e);
    EXPECT_EQ(mode->movingContainer.Get(), nullptr);
    EXPECT_FLOAT_EQ(piece->transform().localScale.x, 1.0f);
    EXPECT_EQ(CountState(BlockState::halfFilled), 0);
}

// Two presses that hit no piece: one on an object without a block container, one on no object at
// all. Neither may pick anything up.
TEST_F(DragDropTest, PressOnSomethingElseIsIgnored) {
    Deal({3, 1, 2});
    engine::GameObject* stranger = engine::GameObject::Create("Stranger", root);
    engine::PointerEventData e;
    e.pointerCurrentRaycast.gameObject = stranger;
    mode->OnPointerDown(e);
    EXPECT_EQ(mode->movingContainer.Get(), nullptr);
    engine::PointerEventData nothing;
    mode->OnPointerDown(nothing);
    EXPECT_EQ(mode->movingContainer.Get(), nullptr);
}

TEST_F(DragDropTest, RotationModeTapTurnsOnceAndRetestsTheFit) {
    struct Case {
        int32_t id;
        bool turns;
    } cases[] = {{1, false}, {10, false}, {11, false}, {16, true}, {26, true}};
    for (auto c : cases) {
        // The tray is emptied first, so that Tray()[0] is the piece dealt for this case and not
        // one left from the case before.
        mode->containerManager->ResetContainerList();
        Deal({c.id});
        mode->SetRotationOn(true);
        BlockContainer* piece = Tray()[0];
        auto e = Pointer(piece);
        mode->OnPointerDown(e);
        // In rotation mode the press only makes the piece ready to turn; it cannot be moved yet,
        // and the turn itself happens on release.
        EXPECT_TRUE(piece->canRotate);
        EXPECT_FALSE(piece->canMove);
        mode->OnPointerUp(e);
        EXPECT_EQ(piece->CheckShapeChanged(), c.turns) << "shape " << c.id;
        RunSeconds(0.25f);
    }
}

TEST_F(DragDropTest, RotationTapRetestsTheFitOfTheTurnedShape) {
    // Only a vertical 3-cell gap in column 0: the 1 by 3 piece fits once turned, exactly once.
    FillAllBut({{0, 0}, {1, 0}, {2, 0}});
    Deal({3});
    BlockContainer* piece = Tray()[0];
    ASSERT_FALSE(piece->canPlace);
    mode->SetRotationOn(true);
    auto e = Pointer(piece);
    mode->OnPointerDown(e);
    mode->OnPointerUp(e);
    // The flag was false when the piece was dealt, so the release must have tested the fit again
    // with the turned shape. The three cells in the tip list are those of the single gap.
    EXPECT_TRUE(piece->canPlace);
    EXPECT_TRUE(piece->canTip);
    EXPECT_EQ(piece->tipCanMatchList.size(), 3u);
}

// The limit itself still counts as a tap: a move from 100 to 135 leaves the piece ready to turn,
// while 135.5 makes it a drag. The two flags swap, so a touch is one or the other and never both.
TEST_F(DragDropTest, RotationModeMoveBeyond35PixelsBecomesADrag) {
    struct {
        float dx;
        bool drag;
    } cases[] = {{35.0f, false}, {35.5f, true}};
    for (auto c : cases) {
        mode->containerManager->ResetContainerList();
        Deal({16});
        mode->SetRotationOn(true);
        BlockContainer* piece = Tray()[0];
        auto e = Pointer(piece, 0, {100, 100});
        mode->OnPointerDown(e);
        e.position = {100 + c.dx, 100};
        mode->OnDrag(e);
        EXPECT_EQ(piece->canMove, c.drag) << c.dx;
        EXPECT_EQ(piece->canRotate, !c.drag) << c.dx;
        mode->OnPointerUp(e);
        // A drag released off the board turns nothing; a tap turns the piece.
        EXPECT_EQ(piece->CheckShapeChanged(), !c.drag) << c.dx;
        RunSeconds(0.25f);
    }
}

TEST_F(DragDropTest, RefreshEndsATouchOnAPieceItRecycles) {
    FillRow(4, {0, 1, 2});
    Deal({3, 1, 1});
    BlockContainer* piece = TrayPiece(3);
    auto e = Pointer(piece);
    mode->OnPointerDown(e);
    HoldAt(piece, 4, 0);
    ASSERT_EQ(CountState(BlockState::halfFilled), 3);
    ASSERT_GT(CountHighLights(), 0);
    // The refresh comes while the piece is held over a fit. It must drop the touch and clear the
    // shadow and highlights itself, because the later release no longer has a moving piece to
    // clean up after.
    ASSERT_TRUE(mode->ReloadContainerList(2));
    EXPECT_EQ(mode->movingContainer.Get(), nullptr);
    EXPECT_EQ(CountState(BlockState::halfFilled), 0);
    EXPECT_EQ(CountHighLights(), 0);
    EXPECT_EQ(LitSquares(piece), 0);
    // The finger's release later places nothing.
    mode->OnPointerUp(e);
    // Row 4 has nine cells with three gaps, which makes six. Nine would mean that the shadow had
    // been turned into placed blocks.
    EXPECT_EQ(CountState(BlockState::filled), 6);
    // The new pieces are counted only after some time has run; the board must be unchanged by then
    // too.
    RunSeconds(0.8f);
    EXPECT_EQ(Tray().size(), 3u);
    EXPECT_EQ(CountState(BlockState::filled), 6);
}

using HoldSlotDragTest = HoldSlotFixture;

// The board decides during the drag whether the piece is over the empty slot; here the
// test says so directly, then releases.
TEST_F(HoldSlotDragTest, ReleaseOverTheEmptySlotParksItAndRefillsAnEmptiedTray) {
    Deal({5});
    BlockContainer* piece = Tray()[0];
    auto e = Pointer(piece);
    mode->OnPointerDown(e);
    // No drag event is sent between the press and the release, so nothing works out these two
    // fields again before the drop reads them.
    piece->extraArea = slot;
    piece->canPlaceinExtraArea = true;
    mode->OnPointerUp(e);
    EXPECT_EQ(piece->blockArea, BlockArea::extraArea);
    EXPECT_EQ(piece->gameObject()->parent(), slot->extraLocation.Get());
    EXPECT_FALSE(slot->GetEmpty());
    EXPECT_FLOAT_EQ(piece->transform().localScale.x, 1.0f);
    EXPECT_EQ(mode->gameState, GameState::playing);
    // Parking the only piece empties the tray, which brings three new ones. The parked piece is
    // counted as well, which makes four.
    EXPECT_EQ(Tray().size(), 4u);
    EXPECT_EQ(mode->movingContainer.Get(), nullptr);
}

TEST_F(HoldSlotDragTest, ReleaseOverAFullSlotSendsThePieceBack) {
    // The second argument puts shape 2 into the slot. The release must look at the slot itself and
    // not rely on the flag, or two pieces would share one place. The count of three below is the
    // two dealt pieces and the parked one.
    Deal({5, 3}, 2);
    BlockContainer* piece = TrayPiece(5);
    auto e = Pointer(piece);
    mode->OnPointerDown(e);
    piece->extraArea = slot;
    piece->canPlaceinExtraArea = true;  // a stale answer: the slot holds shape 2
    mode->OnPointerUp(e);
    EXPECT_EQ(piece->blockArea, BlockArea::containerArea);
    EXPECT_EQ(piece->gameObject()->parent(), map->spawnLocations[0].Get());
    EXPECT_FLOAT_EQ(piece->transform().localPosition().y, 0.0f);
    EXPECT_EQ(Tray().size(), 3u);
}

// A piece with its own placement rule (jigsaw pieces go to their own cells) overrides the
// placement hook: the drag asks it where the piece goes, and the drop lands there.
class CornerPiece : public engine::ComponentT<CornerPiece, BlockContainer> {
public:
    static constexpr const char* kTypeName = "CornerPiece";
    // Counts the calls, so the test can tell that the drag went through this override.
    int asked = 0;
    bool MatchingByFirstBlock(MainMap& board) override {
        ++asked;
        // The target cell is fixed and the piece's own position is ignored, so a block at (8,8)
        // can only come from this rule.
        return MatchingAtCell(board, board.GetCell(8, 8));
    }
};

TEST_F(DragDropTest, TheDragAsksThePiecesOwnPlacementRule) {
    // The tray is left empty and the piece is built by hand, because dealing by shape id would not
    // give this class. AddContainer then makes it known to the manager like a dealt piece.
    Deal({});
    engine::GameObject* go = engine::GameObject::Create("CornerPiece", map->spawnLocations[0].Get());
    auto* piece = go->AddComponent<CornerPiece>();
    piece->blockParent = engine::GameObject::Create("Blocks", go);
    ASSERT_TRUE(piece->Init(*DataBlockStyles::Shared().FindStyle(1)));
    mode->containerManager->AddContainer(piece);
    auto e = Pointer(piece);
    mode->OnPointerDown(e);
    ASSERT_EQ(mode->movingContainer.Get(), piece);
    e.position = {300, 400};
    mode->OnDrag(e);
    // One drag event asks once, and the press before it does not ask.
    EXPECT_EQ(piece->asked, 1);
    EXPECT_TRUE(piece->isMatch);
    EXPECT_EQ(Cell(8, 8)->blockState, BlockState::halfFilled) << "its shadow";
    mode->OnPointerUp(e);
    EXPECT_EQ(Cell(8, 8)->blockState, BlockState::filled);
    EXPECT_EQ(CountState(BlockState::filled), 1);
}
