/*
 * Builds a puzzle piece, moves it between shelf and board, and tests where it fits. Init turns the
 * shape into a picture box with one invisible square per cell, and the first of these, the anchor,
 * ties the piece to the board: the cell under it decides the match, and placing puts its centre on
 * a cell's centre. A drag fills matchingMapBlocks, placing marks those cells, and ResetMovingState
 * empties the list. On the shelf the whole box takes touches, on the board only the squares do.
 */
#include "jigsaw/PieceContainer.h"

#include <algorithm>

#include "board/BlockMap.h"
#include "board/BlockSounds.h"
#include "board/MainMap.h"
#include "jigsaw/PuzzleGeometry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/BoxCollider2D.h"
#include "platform/engine/ui/Physics2D.h"

using engine::GameObject;

// Uses the prefab when it carries a PieceContainer, otherwise assembles a plain object with the
// same parts. Either way the piece has no shape until Init is called.
PieceContainer* PieceContainer::Create(GameObject* parent) {
    GameObject* go = engine::Prefabs::Instantiate(kPrefab, nullptr);
    PieceContainer* piece = go ? go->GetComponent<PieceContainer>() : nullptr;
    if (!piece) {
        engine::Log::Error(std::string("Prefabs/") + kPrefab + " has no PieceContainer component; a bare piece is used");
        if (go) GameObject::Destroy(go);
        go = GameObject::Create(kPrefab);
        piece = go->AddComponent<PieceContainer>();
        piece->canvas = go->AddComponent<engine::Canvas>();
        GameObject* mask = GameObject::Create("Mask", go);
        piece->imgMask = mask->AddComponent<engine::Image>();
        piece->imgMask->raycastTarget = false;
        GameObject* trigger = GameObject::Create("TriggerArea", go);
        auto* hit = trigger->AddComponent<engine::Image>();
        hit->SetColor({1, 1, 1, 0});
        piece->triggerArea = trigger;
    }
    if (parent) go->SetParent(parent, false);
    go->transform().SetLocalPosition({0, 0, 0});
    go->transform().localScale = {1, 1, 1};
    return piece;
}

void PieceContainer::SetBoard(MainMap* board) { board_ = board; }

// Call it once the piece sits in its slot, because the current parent becomes its home. The first
// row gives the width for all rows, so the shape must be rectangular; 3 rows of 2 make a box 2
// cells wide and 3 high.
void PieceContainer::Init(int pieceId, const DataPuzzlePiece::Shape& pieceShape, std::shared_ptr<engine::Sprite> picture) {
    id = pieceId;
    shape = pieceShape;
    hasTarget = false;
    matchingMapBlocks.clear();
    const int rows = static_cast<int>(shape.size()), cols = rows ? static_cast<int>(shape[0].size()) : 0;
    auto matrix = std::make_shared<BlockMatrix>(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) (*matrix)(i, j) = shape[i][j] == 1 ? 1 : 0;
    // Both names point to one shared matrix, so a change through either shows in both.
    originMatrix = transferMatrix = matrix;
    const engine::Vec2 size{cols * kCell, rows * kCell};
    transform().SetSize(size);
    if (engine::Image* img = imgMask.Get()) {
        img->sprite = std::move(picture);
        img->transform().SetSize(size);  // the cut-out covers the piece's box exactly
        img->raycastTarget = false;
    }
    if (GameObject* t = triggerArea.Get()) t->transform().SetSize(size);
    if (engine::Canvas* c = canvas.Get()) {
        c->overrideSorting = true;
        c->sortingLayerName = "Default";
        c->sortingOrder = startSortingOrder;
    }
    blockArea = BlockArea::containerArea;
    // Needs the shape set above and has to precede SetChildTrigger, which can only switch off
    // squares that exist.
    GenerateBlock();
    yOffset = kTrayYOffset;
    SetTrigger(true);
    SetChildTrigger(false);
    gameObject()->name = "piece" + std::to_string(pieceId);
    orgrinParent = gameObject()->parent();
    transform().localScale = {kShelfScale, kShelfScale, 1};
}

void PieceContainer::GenerateBlock() {
    GameObject* parent = imgMask ? imgMask->gameObject() : gameObject();
    // Squares of an earlier Init are destroyed first, so touch areas do not pile up.
    for (auto& s : squares_)
        if (GameObject* g = s.Get()) GameObject::Destroy(g);
    squares_.clear();
    anchor_.Reset();
    const int rows = static_cast<int>(shape.size()), cols = rows ? static_cast<int>(shape[0].size()) : 0;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            if (shape[i][j] != 1) continue;
            GameObject* sq = GameObject::Create("Square-" + std::to_string(i) + "-" + std::to_string(j), parent);
            sq->transform().SetSize({kCell, kCell});
            // Centres the grid on the piece with y pointing up: in a shape of 2 rows by 3 columns,
            // square 0-0 lies at (-1, 0.5) cells and square 1-2 at (1, -0.5).
            sq->transform().anchoredPosition = {(j - (cols - 1) / 2.0f) * kCell, ((rows - 1) / 2.0f - i) * kCell};
            auto* hit = sq->AddComponent<engine::Image>();
            hit->SetColor({1, 1, 1, 0});  // a touch area only: the picture is the piece's own
            // The scan goes row by row, so the anchor is the leftmost cell of the top row, the one
            // targetMatchedLoc refers to.
            if (!anchor_) anchor_ = sq;
            squares_.emplace_back(sq);
        }
}

void PieceContainer::SetParent(GameObject* parent, bool) {
    if (!parent) return;
    if (gameObject()->parent() != parent) gameObject()->SetParent(parent, false);
    transform().SetLocalPosition({0, 0, 0});
}

float PieceContainer::BoardScaleHere() const {
    // The scale that makes a held piece's cells as big on screen as the board's.
    MainMap* board = board_.Get();
    GameObject* map = board ? board->mapTransform.Get() : nullptr;
    GameObject* parent = gameObject()->parent();
    if (!map || !parent) return 1.0f;
    const float mapScale = map->transform().lossyScale().x, parentScale = parent->transform().lossyScale().x;
    // A board scale of 1.2 under a parent scale of 0.8 gives 1.5. A parent scale of zero falls
    // back to 1 instead of dividing.
    return parentScale > 0 ? mapScale / parentScale : 1.0f;
}

void PieceContainer::SetSortingOrder(int order) {
    if (engine::Canvas* c = canvas.Get()) c->sortingOrder = order;
}

// Only isClick has an effect on the size: true means board size, false shelf size. The order is
// raised by one in both cases and stays so until ResetMovingState.
void PieceContainer::SetScale(bool isClick, bool larger) {
    if (isClick) {
        const float s = BoardScaleHere();
        transform().localScale = {s, s, 1};
    } else {
        transform().localScale = {kShelfScale, kShelfScale, 1};
    }
    SetSortingOrder(startSortingOrder + 1);
    SetTrigger(!isClick);
}

// Stores the world distance from pointer to piece: a piece at x 5 grabbed at 4.8 keeps 0.2, so
// moving the pointer to 6 puts it at 6.2.
void PieceContainer::UpdateTouchOffset(engine::Vec2 pointer) {
    const engine::Vec3 w = engine::Camera::main().ScreenToWorldPoint({pointer.x, pointer.y, 0});
    const engine::Vec3 p = transform().position();
    touchOffset = {p.x - w.x, p.y - w.y};
}

void PieceContainer::DragMove(engine::Vec2 pointer) {
    if (GameObject* layer = dragLayer.Get(); layer && gameObject()->parent() != layer) {
        gameObject()->SetParent(layer, true);
        // The scale is worked out again because BoardScaleHere depends on the parent, which has
        // just changed.
        SetScale(true, true);
    }
    BlockContainer::DragMove(pointer);
}

void PieceContainer::DragMoveInMapArea(engine::Vec2 pointer) {
    if (GameObject* layer = dragLayer.Get(); layer && gameObject()->parent() != layer) {
        gameObject()->SetParent(layer, true);
        SetScale(true, false);
    }
    const engine::Vec3 w = engine::Camera::main().ScreenToWorldPoint({pointer.x, pointer.y, 0});
    transform().SetPosition({w.x + touchOffset.x, w.y + touchOffset.y + yOffset, kDragZ});
}

// The layer mask limits the hit to board cells, so other colliders do not count. Null means the
// anchor is off the board.
BlockMap* PieceContainer::CellUnderAnchor() const {
    GameObject* a = anchor_.Get();
    if (!a) return nullptr;
    const engine::Vec2 centre = a->transform().TransformPoint(a->transform().rect().Center());
    engine::BoxCollider2D* hit = engine::Physics2D::OverlapPoint(centre, BlockMap::kLayerMask);
    return hit ? hit->gameObject()->GetComponent<BlockMap>() : nullptr;
}

bool PieceContainer::MatchingByFirstBlock(MainMap& mainMap) {
    isMatch = false;
    matchingMapBlocks.clear();
    BlockMap* cell = CellUnderAnchor();
    if (!cell) return false;
    const int first = puzzle::FirstColumnOfTopRow(shape);
    // Cells are gathered in a local list and handed over only when all of them fit; any failure
    // leaves isMatch false and matchingMapBlocks empty.
    std::vector<BlockMap*> cells;
    for (size_t i = 0; i < shape.size(); ++i)
        for (size_t j = 0; j < shape[i].size(); ++j) {
            if (shape[i][j] != 1) continue;
            // The column is counted from the anchor, not from the box's left edge: with a top row
            // of 0 1 and the anchor over row 4, column 5, shape cell (1, 0) falls on row 5, column
            // 4.
            BlockMap* c = mainMap.GetCell(cell->location.rowIndex + static_cast<int>(i),
                                          cell->location.cloumnIndex + static_cast<int>(j) - first);
            if (!c || c->IsFilled()) return false;  // off the board or on a wall
            cells.push_back(c);
        }
    isMatch = true;
    matchingMapBlocks = std::move(cells);
    return true;
}

// Checking the anchor alone is enough, because the shape is fixed and its other cells follow. It
// needs blockArea already set to the board, so it holds only after MatchToParent has finished.
bool PieceContainer::IsFullyMatched() const {
    if (!hasTarget || blockArea != BlockArea::mainMapArea) return false;
    BlockMap* cell = CellUnderAnchor();
    return cell && cell->location == targetMatchedLoc;
}

void PieceContainer::Match(BlockSounds& sounds) {
    sounds.PlayInPlaceBlock();
    // The front cell is the one under the anchor, since matching and GenerateBlock scan the shape
    // in the same order. With no matching cells, MatchToParent gets null and does nothing.
    BlockMap* cell = matchingMapBlocks.empty() ? nullptr : matchingMapBlocks.front();
    MatchToParent(cell, nullptr, false);
}

void PieceContainer::MatchToParent(BlockMap* cell, std::function<void()> callback, bool animate) {
    if (!cell) return;
    if (GameObject* slot = orgrinParent.Get()) slot->SetActive(false);
    GameObject* target = cell->gameObject()->parent();
    if (target && gameObject()->parent() != target) gameObject()->SetParent(target, true);
    // At scale 1 the anchor's offset inside the piece is also its offset in the parent's units,
    // which the subtraction below relies on.
    transform().localScale = {1, 1, 1};
    // The anchor square's centre onto the cell's centre, in the board's own units.
    GameObject* a = anchor_.Get();
    const engine::Vec2 anchorLocal = a ? a->transform().anchoredPosition : engine::Vec2{};
    const engine::Vec2 cellCentre = target ? target->transform().InverseTransformPoint(
                                                 cell->transform().TransformPoint(cell->transform().rect().Center()))
                                           : engine::Vec2{};
    // With the cell centre at (100, 50) and the anchor at (-40, 40) in the piece, the piece goes
    // to (140, 10).
    const engine::Vec2 pivotInParent = cellCentre - anchorLocal;
    const engine::Vec3 dest{pivotInParent.x, pivotInParent.y, 0};
    // Runs when the piece has arrived, so matchingMapBlocks must stay filled until then. blockArea
    // is set before the callback, because the callback checks whether the piece is in its own
    // place.
    auto done = [this, callback] {
        for (BlockMap* c : matchingMapBlocks) c->SetBlockState(BlockState::pieceFilled);
        SetChildTrigger(true);
        SetTrigger(false);
        blockArea = BlockArea::mainMapArea;
        if (callback) callback();
    };
    if (engine::Tween* t = moveTween.Get()) t->Kill();
    if (animate) {
        // Here the call returns before the cells are marked; work that depends on the placement
        // belongs in the callback.
        moveTween = &engine::Tween::LocalMove(gameObject(), dest, kMoveTime).SetEase(engine::Ease::InSine).OnComplete(done);
    } else {
        transform().SetLocalPosition(dest);
        done();
    }
}

// Without a home slot the piece keeps its parent and only position, scale and touch areas are
// reset. Freeing its board cells is left to the caller.
void PieceContainer::GoBackOriginPosition(BlockSounds& sounds) {
    sounds.PlayInBackBlock();
    if (engine::Tween* t = moveTween.Get()) t->Kill();
    GameObject* slot = orgrinParent.Get();
    if (slot) {
        slot->SetActive(true);
        if (gameObject()->parent() != slot) gameObject()->SetParent(slot, false);
    }
    transform().SetLocalPosition({0, 0, 0});
    transform().localScale = {kShelfScale, kShelfScale, 1};
    blockArea = BlockArea::containerArea;
    SetChildTrigger(false);
    SetTrigger(true);
}

// Single squares take touches on the board so that the empty corners of a piece's box do not cover
// its neighbours.
void PieceContainer::SetChildTrigger(bool on) {
    for (auto& s : squares_)
        if (GameObject* g = s.Get())
            if (auto* img = g->GetComponent<engine::Image>()) img->raycastTarget = on;
}

void PieceContainer::ResetMovingState() {
    canMove = isMatch = false;
    SetSortingOrder(startSortingOrder);
    // Placed cells are not lost by this: the round keeps its own copy in matchedMapBlocksDic.
    matchingMapBlocks.clear();
}

// Prepares a pooled piece for another round. hasTarget is left alone, as it tells LoadAllPiece
// that the set is whole, and ResetMovingState comes last to undo the raised order from SetScale.
void PieceContainer::Reset() {
    afterMatchCallBack = nullptr;
    blockArea = BlockArea::containerArea;
    SetScale(false, true);
    SetTrigger(true);
    SetChildTrigger(false);
    ResetMovingState();
}

NF_LISTED_FIELDS_DEFINE(PieceContainer)
