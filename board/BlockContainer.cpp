/*
 * Runs a piece through its life: built from a shape's matrix, dragged, turned, dropped on the
 * board or parked, and reset for reuse. Init builds the squares through GenerateBlock; a drag step
 * uses DragMove and MatchingByFirstBlock, which fills matchingMapBlocks with the shadowed cells,
 * and Match turns those cells into filled ones. A turn replaces transferMatrix and relabels the
 * squares, while originMatrix stays as the way back. The order of blocks is fixed when they are
 * built, and matchingMapBlocks is paired with it by index. Reset should come before another Init,
 * because Init records the current angle as the upright one.
 */
#include "board/BlockContainer.h"

#include <algorithm>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "board/Block.h"
#include "board/BlockMap.h"
#include "board/BlockSounds.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "platform/engine/Log.h"
#include "progress/DataConfig.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/BoxCollider2D.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Physics2D.h"
#include "platform/engine/ui/Sprites.h"
#include "ui/UISpritePool.h"

using engine::GameObject;

// A bare piece gets its own Blocks child but no trigger area or rotation icon; the methods that
// use those accept null.
BlockContainer* BlockContainer::Create(GameObject* parent) {
    GameObject* go = engine::Prefabs::Instantiate("ItemBlockContainer", nullptr);
    BlockContainer* piece = go ? go->GetComponent<BlockContainer>() : nullptr;
    if (!piece) {
        engine::Log::Error("Prefabs/ItemBlockContainer has no BlockContainer component; a bare piece is used");
        if (go) GameObject::Destroy(go);
        go = GameObject::Create("ItemBlockContainer");
        piece = go->AddComponent<BlockContainer>();
        piece->blockParent = GameObject::Create("Blocks", go);
    }
    piece->SetParent(parent, true);
    return piece;
}

// Expects the piece to hang under its parent already, since the trigger area copies the parent's
// size. A rejected style returns before any field changes, so the previous shape stays.
bool BlockContainer::Init(const BlockStyle& blockStyle) {
    if (!blockStyle.matrix || blockStyle.matrix->empty() || blockStyle.matrix->BlockCount() == 0) {
        engine::Log::Error("BlockContainer: shape " + std::to_string(blockStyle.id) +
                           " has no squares; the piece is not built");
        return false;
    }
    id = blockStyle.id;
    canMove = isMatch = canRotate = canTip = canPlaceinExtraArea = false;
    originMatrix = blockStyle.matrix;
    transferMatrix = blockStyle.matrix;
    originRotation = transform().rotationZ;
    ShowRotationIcon(false);
    matchingMapBlocks.clear();
    tipCanMatchList.clear();
    blockArea = BlockArea::containerArea;
    beginTouchPos = endTouchPos = {};
    isSymmetry = CheckSymmetry();
    gameObject()->name = "BlockStyle" + std::to_string(id);
    if (GameObject* t = triggerArea.Get()) {
        if (GameObject* p = gameObject()->parent()) t->transform().SetSize(p->transform().size());
    }
    SetTrigger(true);
    GenerateBlock();
    ShowSpawnAnim();
    return true;
}

void BlockContainer::GenerateBlock() {
    GameObject* parent = blockParent.Get();
    if (!parent) parent = gameObject()->GetChild(0);
    if (!parent) {
        parent = GameObject::Create("Blocks", gameObject());
        blockParent = parent;
    }
    // A piece rebuilt for another shape (the pool reuses free pieces) sets up the squares it
    // has for the new shape, and parks those it does not need, hidden, for a later shape:
    // making squares from the template is most of the cost of a piece.
    std::vector<Block*> spare;
    // Filled back to front because squares are taken from the end: with A and B shown and C hidden
    // the list is C, B, A, and A is handed out first. Refs whose square is gone are skipped.
    for (auto it = spareBlocks_.rbegin(); it != spareBlocks_.rend(); ++it)
        if (Block* b = it->Get()) spare.push_back(b);
    spare.insert(spare.end(), blocks.rbegin(), blocks.rend());  // the shown ones first
    spareBlocks_.clear();
    blocks.clear();
    firstBlock = nullptr;
    const BlockMatrix& m = *originMatrix;
    const float rows = float(m.rows()), cols = float(m.columns());
    for (int i = 0; i < m.rows(); ++i)
        for (int j = 0; j < m.columns(); ++j) {
            if (m(i, j) != 1) continue;
            Block* b = nullptr;
            if (!spare.empty()) {
                b = spare.back();
                spare.pop_back();
                b->gameObject()->SetActive(true);
                auto& rt = b->transform();
                // Must be zero before Init, which stores it as originRotation.
                rt.rotationZ = 0;
                rt.localScale = {1, 1, 1};
                b->SetColor(engine::Color::White());
                b->SetMatchingMapBlock(nullptr);
            } else {
                b = Block::Create(parent);
            }
            const float size = DataConfig::blockSize;  // the jigsaw builds its pieces at cell size
            // Centres the shape on the piece with row 0 on top: for 2 rows and 3 columns the x
            // offsets are -1, 0 and 1 sizes and the y offsets 0.5 and -0.5.
            b->Init(Location(i, j), (j - (cols - 1) / 2) * size, ((rows - 1) / 2 - i) * size);
            blocks.push_back(b);
        }
    for (Block* b : spare) {
        b->gameObject()->SetActive(false);
        spareBlocks_.emplace_back(b);
    }
    // The first square in row order, so the leftmost one of the top occupied row, is the anchor
    // for matching.
    if (!blocks.empty()) firstBlock = blocks.front();
    PaintBlocks();
}

void BlockContainer::PaintBlocks() {
    // Each shape has its own colour, so the tray reads at a glance; a turned piece keeps it.
    static const char* const kColours[] = {"block_blue_x144",   "block_orange_x144", "block_green_x144",
                                           "block_red_x144",    "block_purple_x144", "block_yellow_x144",
                                           "block_cyan_x144",   "block_pink_x144"};
    // Ids 1 to 8 take the eight entries in order and 9 starts again at block_blue_x144; ids of 0
    // or less also take the first.
    const char* name = kColours[(id > 0 ? id - 1 : 0) % 8];
    auto sprite = UISpritePool::Instance().SpriteOrLoad(name);
    if (!sprite) return;  // keep the template's picture
    for (Block* b : blocks) b->SetSprite(sprite);
}

void BlockContainer::SetParent(GameObject* parent, bool resetScale) {
    GameObject* go = gameObject();
    if (parent && go->parent() != parent) go->SetParent(parent, false);
    if (parent) go->SetAsFirstSibling();
    go->transform().SetLocalPosition({0, 0, 0});
    if (resetScale) go->transform().localScale = {1, 1, 1};
}

void BlockContainer::ShowSpawnAnim() {
    // The old tween goes first, or two would drive the same y.
    if (engine::Tween* t = spawnTween_.Get()) t->Kill();
    transform().SetLocalPosition({0, kSpawnDropY, 0});
    spawnTween_ = &engine::Tween::LocalMoveY(gameObject(), 0.0f, kSpawnTime);
}

void BlockContainer::SetTrigger(bool isOn) {
    // Only hit-testing goes off: a drag that began on the area keeps its events.
    GameObject* t = triggerArea.Get();
    if (auto* g = t ? t->GetComponent<engine::Graphic>() : nullptr) g->raycastTarget = isOn;
}

bool BlockContainer::TriggerOn() const {
    GameObject* t = triggerArea.Get();
    auto* g = t ? t->GetComponent<engine::Graphic>() : nullptr;
    return g && g->raycastTarget && t->activeInHierarchy();
}

void BlockContainer::UpdateTouchPos(engine::Vec2 touchPos, bool begin) {
    (begin ? beginTouchPos : endTouchPos) = touchPos;
}

// Each axis is tested alone and exactly 35 still counts as a tap: travel of (30, 30) asks for a
// turn although the diagonal is about 42, while (36, 0) is a drag.
void BlockContainer::CheckIsMoveOrRotate() {
    canMove = std::fabs(endTouchPos.x - beginTouchPos.x) > kMoveThreshold ||
              std::fabs(endTouchPos.y - beginTouchPos.y) > kMoveThreshold;
    canRotate = !canMove;
}

// Moves the holder, not the piece, to the end of its siblings: the slot for a parked piece,
// otherwise the parent. A holder without a parent is left alone.
void BlockContainer::ClickScale(bool larger) {
    GameObject* holder = nullptr;
    if (blockArea == BlockArea::extraArea && extraArea) holder = extraArea->gameObject();
    else holder = gameObject()->parent();
    if (holder && holder->parent()) holder->SetAsLastSibling();
    SetScale(true, larger);
}

// Picking up sets the squares to 51 while the whole piece grows, and turns hit-testing of the
// trigger area off until the piece is put back to scale 1.
void BlockContainer::SetScale(bool isClick, bool larger) {
    float s = isClick ? (larger ? kPickedScaleLarger : kPickedScale) : 1.0f;
    transform().localScale = {s, s, 1};
    for (Block* b : blocks) b->SetImageSize(isClick ? kPickedBlockSize : DataConfig::blockSize);
    SetTrigger(!isClick);
}

// Counts the rows of the turned matrix, so a 1 by 4 bar gets 1.1 lying down and 1.6 once turned
// upright.
void BlockContainer::UpdateYOffset() {
    const BlockMatrixPtr& m = transferMatrix ? transferMatrix : originMatrix;
    int rows = m ? m->rows() : 0;
    yOffset = rows < 3 ? 1.1f : rows == 3 ? 1.4f : 1.6f;
}

void BlockContainer::DragMove(engine::Vec2 inputPosition) {
    engine::Vec3 w = engine::Camera::main().ScreenToWorldPoint({inputPosition.x, inputPosition.y, 0});
    transform().SetPosition({w.x, w.y + yOffset, kDragZ});
}

void BlockContainer::CheckInMoving() {
    if (canTip) ShowTipMatchImage();
    CheckCanPlaceInExtraArea();
}

// Remembers the slot even when it is occupied; MoveToTransferStation relies on extraArea and asks
// GetEmpty again. Moving off the slot clears the flag but not extraArea.
void BlockContainer::CheckCanPlaceInExtraArea() {
    canPlaceinExtraArea = false;
    engine::BoxCollider2D* hit = engine::Physics2D::OverlapPoint(transform().position().xy());
    if (!hit || hit->gameObject()->tag != SaveBox::kTag) return;
    SaveBox* slot = hit->gameObject()->GetComponent<SaveBox>();
    if (!slot) return;
    extraArea = slot;
    canPlaceinExtraArea = slot->GetEmpty();
}

bool BlockContainer::MatchingByFirstBlock(MainMap& mainMap) {
    if (firstBlock) firstBlock->MatchingByRay();
    return MatchingAtCell(mainMap, firstBlock ? firstBlock->matchingMapBlock() : nullptr);
}

// Compares the new fit with the previous shadow so that only the difference is hidden: a bar
// moving from columns 2-4 to 3-5 clears column 2 and redraws the rest. A null or filled anchor
// cell means no fit, and any old shadow is taken down.
bool BlockContainer::MatchingAtCell(MainMap& mainMap, BlockMap* underAnchor) {
    lastMap_ = &mainMap;
    isMatch = false;
    std::vector<BlockMap*>& covered = covered_;
    covered.clear();
    if (firstBlock) {
        firstBlock->SetMatchingMapBlock(underAnchor && !underAnchor->IsFilled() ? underAnchor : nullptr);
        if (firstBlock->matchingMapBlock()) isMatch = mainMap.CheckContainerCanMatchedAll(*this, &covered);
    }
    // The shadow leaves the cells it no longer covers; the ones it keeps are drawn again below.
    for (BlockMap* cell : matchingMapBlocks)
        if (cell->blockState == BlockState::halfFilled &&
            (!isMatch || std::find(covered.begin(), covered.end(), cell) == covered.end()))
            cell->HideMatchingImage();
    matchingMapBlocks.clear();
    if (!isMatch) return false;
    matchingMapBlocks.swap(covered);  // both buffers stay for the next step
    for (size_t i = 0; i < matchingMapBlocks.size() && i < blocks.size(); ++i)
        matchingMapBlocks[i]->ShowMatchShadowImage(blocks[i]->GetSprite());
    return true;
}

void BlockContainer::HideShadowImage() {
    // Only shadow cells: a cell that became filled in the meantime keeps its block.
    for (BlockMap* cell : matchingMapBlocks)
        if (cell->blockState == BlockState::halfFilled) cell->HideMatchingImage();
    matchingMapBlocks.clear();
}

void BlockContainer::RemoveShadowAndHighLight() {
    bool hadShadow = false;
    // Read before HideShadowImage empties the list. After a drop the cells are filled, so the
    // board's highlight is left alone.
    for (BlockMap* cell : matchingMapBlocks) hadShadow |= cell->blockState == BlockState::halfFilled;
    HideShadowImage();
    for (Block* b : blocks) {
        b->StopHighLight();
        b->SetMatchingMapBlock(nullptr);
    }
    if (MainMap* map = lastMap_.Get(); map && hadShadow) map->StopHighLight();
}

// Fills the cells found by the last drag step, so it should follow a successful match. The
// callback runs last, when the cells are filled and a parked piece has released its slot.
void BlockContainer::Match(BlockSounds& sounds) {
    sounds.PlayInPlaceBlock();
    for (size_t i = 0; i < matchingMapBlocks.size() && i < blocks.size(); ++i) {
        BlockMap* cell = matchingMapBlocks[i];
        cell->ShowMatchImage(blocks[i]->GetSprite());
        cell->SetClearCount(1);
        blocks[i]->SetMatchingMapBlock(nullptr);
        blocks[i]->StopHighLight();
    }
    if (blockArea == BlockArea::extraArea) InOutExtraArea(false, nullptr);
    if (afterMatchCallBack) afterMatchCallBack();
}

void BlockContainer::GoBackOriginPosition(BlockSounds& sounds) {
    sounds.PlayInBackBlock();
    RemoveShadowAndHighLight();
    transform().SetLocalPosition({0, 0, 0});
}

void BlockContainer::InDisableState() {
    canPlace = false;
    for (Block* b : blocks) b->SetColor(kDisabledColor);
}

void BlockContainer::InEnableState() {
    canPlace = true;
    for (Block* b : blocks) b->SetColor(engine::Color::White());
}

// Drops the shadowed cells without hiding them, so the shadow must be taken off the board first,
// as Reset does.
void BlockContainer::ResetMovingState() {
    canMove = isMatch = canRotate = canPlaceinExtraArea = false;
    beginTouchPos = endTouchPos = {};
    matchingMapBlocks.clear();
}

void BlockContainer::MoveToTransferStation(GameObject* parent, BlockSounds& sounds) {
    SaveBox* slot = extraArea.Get();
    if (!slot || !slot->GetEmpty()) return;
    sounds.PlayInBackBlock();
    RemoveShadowAndHighLight();
    InOutExtraArea(true, nullptr);
    SetParent(parent, false);
    slot->StopHint();
}

// A null slot means the one already remembered. The collider follows GetEmpty, so it is set after
// SetAreaState; leaving forgets the slot only once both are updated.
void BlockContainer::InOutExtraArea(bool isIn, SaveBox* slot) {
    if (slot) extraArea = slot;
    SaveBox* s = extraArea.Get();
    if (!s) return;
    s->SetAreaState(!isIn);
    blockArea = isIn ? BlockArea::extraArea : BlockArea::containerArea;
    s->SetCollider(s->GetEmpty());
    if (!isIn) extraArea.Reset();
}

void BlockContainer::ShowRotationIcon(bool isOn) {
    GameObject* icon = goRotationTip.Get();
    if (!icon) return;
    if (!isOn) {
        icon->SetActive(false);
        return;
    }
    icon->SetAsLastSibling();
    icon->SetActive(!isSymmetry);
}

bool BlockContainer::IsRotating() const {
    engine::Tween* t = rotateTweener.Get();
    return t && t->IsPlaying();
}

// The matrix and locations change at once and only the picture takes 0.2 seconds. MatrixToLocation
// runs before UpdateFirstBlock because the anchor is looked up by its new location; the callback
// then sees the turn complete in the data.
void BlockContainer::RotateInClockWise(BlockSounds& sounds) {
    if (IsRotating() || !transferMatrix) return;
    sounds.PlayInRotation();
    DoRotate90();
    transferMatrix = MatrixTransfer(transferMatrix);
    MatrixToLocation(transferMatrix);
    UpdateFirstBlock();
    if (afterRotationCallBack) afterRotationCallBack();
}

// The squares turn +90 at once while the piece turns -90 over time, so the pictures end upright.
void BlockContainer::DoRotate90() {
    for (Block* b : blocks) b->Rotate90();
    // The new turn is relative, so an earlier one must have landed on its end angle first.
    KillRotateTween();
    engine::Tween& t = engine::Tween::Rotate(gameObject(), -90.0f, kRotateTime).SetRelative();
    t.OnComplete([this] { rotateTweener.Reset(); });
    rotateTweener = &t;
}

// Returns a new matrix turned clockwise and leaves the old one alone, which matters because
// originMatrix and transferMatrix may share it. Rows 100, 111 become 11, 10, 10: the bottom row
// read left to right turns into the left column read downwards.
BlockMatrixPtr BlockContainer::MatrixTransfer(const BlockMatrixPtr& oldMatrix) {
    if (!oldMatrix) return nullptr;
    const BlockMatrix& old = *oldMatrix;
    const int R = old.rows(), C = old.columns();
    auto out = std::make_shared<BlockMatrix>(C, R);
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) (*out)(j, i) = old(R - 1 - i, j);
    return out;
}

// Takes the matrix after the turn and undoes the turn to find each square's former place: new (r,
// c) came from (C - 1 - c, r). For a 1 by 2 bar turned upright C is 1, so (1, 0) came from (0, 1).
void BlockContainer::MatrixToLocation(const BlockMatrixPtr& matrix) {
    if (!matrix) return;
    const BlockMatrix& m = *matrix;
    const int C = m.columns();
    // In a full 2 by 2 the square from (1, 0) is relabelled (0, 0) before the one standing there
    // is handled; the flag tells them apart.
    std::vector<bool> moved(blocks.size(), false);
    for (int c = 0; c < C; ++c)
        for (int r = 0; r < m.rows(); ++r) {
            if (m(r, c) != 1) continue;
            const Location old(C - 1 - c, r);
            for (size_t k = 0; k < blocks.size(); ++k) {
                if (moved[k] || !(blocks[k]->location == old)) continue;
                blocks[k]->RedealLocation(Location(r, c));
                moved[k] = true;
                break;
            }
        }
}

void BlockContainer::UpdateFirstBlock() {
    if (!transferMatrix) return;
    const BlockMatrix& m = *transferMatrix;
    for (int c = 0; c < m.columns(); ++c) {
        if (m(0, c) != 1) continue;
        Block* found = nullptr;
        for (Block* b : blocks)
            if (b->location == Location(0, c)) found = b;
        if (found) firstBlock = found;
        else
            engine::Log::Error("firstBlock not found,and currentFirstBlock: [0," + std::to_string(c) + "].");
    }
}

// Compares one quarter turn only, so a full 2 by 2 is symmetric while a 1 by 3 bar is not, though
// a half turn would map it onto itself.
bool BlockContainer::CheckSymmetry() const {
    if (!originMatrix) return false;
    const BlockMatrix& m = *originMatrix;
    if (m.rows() == 1 && m.columns() == 1) return true;
    if (m.rows() != m.columns()) return false;
    return Compare(MatrixTransfer(originMatrix), originMatrix);
}

bool BlockContainer::Compare(const BlockMatrixPtr& afterMatrix, const BlockMatrixPtr& beforeMatrix) {
    if (!afterMatrix || !beforeMatrix) return afterMatrix == beforeMatrix;
    if (afterMatrix->rows() != beforeMatrix->rows()) return false;
    return *afterMatrix == *beforeMatrix;
}

bool BlockContainer::CheckShapeChanged() const { return !Compare(transferMatrix, originMatrix); }

void BlockContainer::ResetRotation(bool force) {
    if (!force && !CheckShapeChanged()) return;
    // A turn still under way must not finish on top of the reset.
    KillRotateTween();
    if (transform().rotationZ != originRotation) {
        engine::Tween& t = engine::Tween::Rotate(gameObject(), originRotation, kResetRotateTime);
        rotateTweener = &t;
        t.OnComplete([this] { rotateTweener.Reset(); });
    }
    for (Block* b : blocks) b->ResetRotation();
    if (originMatrix) {
        size_t k = 0;
        const BlockMatrix& m = *originMatrix;
        // Turns never reorder blocks, so walking originMatrix in the order GenerateBlock used
        // gives each square its first location back.
        for (int i = 0; i < m.rows(); ++i)
            for (int j = 0; j < m.columns(); ++j)
                if (m(i, j) == 1 && k < blocks.size()) blocks[k++]->RedealLocation(Location(i, j));
    }
    firstBlock = blocks.empty() ? nullptr : blocks.front();
    transferMatrix = originMatrix;
}

// KillRotateTween ends any turn that ResetRotation has just started, so the piece stands at
// originRotation at once instead of after 0.1 seconds.
void BlockContainer::ResetRotationState(bool force) {
    ResetRotation(force);
    ShowRotationIcon(false);
    KillRotateTween();
    afterRotationCallBack = nullptr;
}

// Appends, so cells from several calls add up until RestTipState; a repeated cell does no harm
// because ShowHintImg returns when the hint is shown.
void BlockContainer::AddToTipList(const std::vector<BlockMap*>& tipList) {
    tipCanMatchList.insert(tipCanMatchList.end(), tipList.begin(), tipList.end());
}

void BlockContainer::ShowTipMatchImage() {
    for (BlockMap* cell : tipCanMatchList) cell->ShowHintImg();
}

void BlockContainer::StopShowTipMatchImage() {
    for (BlockMap* cell : tipCanMatchList) cell->HideHintImg();
}

void BlockContainer::RestTipState() {
    // A hint left pulsing on the board would point at a spot nobody offers any more.
    StopShowTipMatchImage();
    canTip = false;
    tipCanMatchList.clear();
}

// RemoveShadowAndHighLight has to run before ResetMovingState, which empties the list of shadowed
// cells. The forced turn back is completed by the final KillRotateTween.
void BlockContainer::Reset() {
    afterMatchCallBack = nullptr;
    RemoveShadowAndHighLight();
    blockArea = BlockArea::containerArea;
    SetScale(false, true);
    InEnableState();
    RestTipState();
    ResetMovingState();
    ResetRotation(true);
    ShowRotationIcon(false);
    KillRotateTween();
    afterRotationCallBack = nullptr;
}

void BlockContainer::KillRotateTween() {
    // A turn cut short lands on its end angle, so the picture always matches a quarter turn.
    if (engine::Tween* t = rotateTweener.Get()) t->Kill(true);
    rotateTweener.Reset();
}

void BlockContainer::KillMoveTween() {
    if (engine::Tween* t = moveTween.Get()) t->Kill();
    moveTween.Reset();
}

NF_LISTED_FIELDS_DEFINE(BlockContainer)
