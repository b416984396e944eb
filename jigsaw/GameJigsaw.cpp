/*
 * Runs one jigsaw round, from reading the puzzle record to giving the reward. Loading shows the
 * picture and takes the pieces from the object pool; when the pool lacks a whole set, a routine
 * cuts them over several frames and pools them. Pointer events and the hint both act through
 * movingPiece, and a successful placement from either goes through AfterMatchLogic, which updates
 * the tables of occupied cells and solved pieces keyed by piece id. CheckGameOver reads those
 * tables, and QuitGame empties them and hands the pieces back to the pool.
 */
#include "jigsaw/GameJigsaw.h"

#include <algorithm>
#include <cmath>

#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "jigsaw/CSVOperator.h"
#include "jigsaw/PieceContainer.h"
#include "jigsaw/PieceCutout.h"
#include "jigsaw/PuzzleLevelConfig.h"
#include "levels/LevelManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Sprites.h"
#include "progress/PlayerManager.h"
#include "rules/PropType.h"
#include "rules/RoundSounds.h"
#include "services/Analytics.h"
#include "services/ServiceHub.h"
#include "services/TimerUtils.h"
#include "rules/RoundDialogs.h"
#include "ui/GameObjectPool.h"
#include "ui/TransformHelper.h"
#include "ui/UISpritePool.h"

using engine::GameObject;

// A null board is accepted: the spawn list is then empty, and later uses of the board check the
// reference first.
GameJigsaw::GameJigsaw(MainMap* board, engine::Image* picture, GameObject* placed, GameObject* drag)
    : imgMask(picture), matchedPiecesContainer(placed), dragLayer(drag) {
    InitGame();
    mainMap = board;
    spawnLocationList = board ? board->spawnLocations : std::vector<engine::Ref<GameObject>>{};
}

// The drag layer is looked up among the relatives of the board, under its parent. Without a board
// or a parent it is null, and a held piece then stays under the parent it already has.
GameJigsaw::GameJigsaw(const RoundConnections& c)
    : GameJigsaw(c.board, c.pictureMask, c.placedPieces,
                 c.board && c.board->gameObject()->parent() ? TransformHelper::FindChild(c.board->gameObject()->parent(), "DragLayer")
                                                            : nullptr) {
    // The delegated constructor knows only the board and widgets: the rest of the
    // connections (sounds, dialogs, reports, the chosen level) come from here.
    links_ = c;
    label_ = c.progressText;
    shelf_ = c.pieceShelf;
}

GameJigsaw::~GameJigsaw() = default;

// A false result from LoadJigsawLevel has two meanings, so Playable() tells them apart: a level
// with a valid record only lacks its pieces and gets the cutting routine, while one without a
// record starts nothing. The flag for continuing a saved round is ignored.
void GameJigsaw::StartRound(bool) {
    const int level = links_.jigsawLevel;
    if (!LoadJigsawLevel(level) && Playable()) StartRoundRoutine(CropSpriteAndCreatePieces());
}

// The label prints levelId, so the level has to be loaded before this runs. The shelf is also
// enabled and scrolled back to its origin, which keeps the last round's scroll position from
// carrying over.
void GameJigsaw::SetUpScreen() {
    if (label_) label_->text = "Level " + std::to_string(levelId);
    if (engine::ScrollRect* shelf = shelf_.Get()) {
        shelf->SetEnabled(true);
        shelf->SetNormalizedPosition({0, 0});
    }
}

void GameJigsaw::AfterPointerEvent() {
    if (engine::ScrollRect* shelf = shelf_.Get()) shelf->SetEnabled(!isPress);
}

// Children the shelf already has are reused by index and renamed, so a second call makes no
// duplicate slots. Each slot starts hidden and is shown when a piece is put in it.
void GameJigsaw::PreCreateJigsawData(MainMap* board) {
    piecesContainerParent.clear();
    GameObject* shelf = board && !board->spawnLocations.empty() ? board->spawnLocations[0].Get() : nullptr;
    if (!shelf) {
        engine::Log::Error("GameJigsaw: the jigsaw board has no shelf; no piece can wait anywhere");
        return;
    }
    for (int i = 0; i < puzzle::kMaxPieces; ++i) {
        GameObject* slot = i < static_cast<int>(shelf->childCount()) ? shelf->GetChild(i) : nullptr;
        if (!slot) {
            slot = GameObject::Create(kSlotName + std::to_string(i), shelf);
            slot->transform().SetLocalPosition({0, 0, 0});
            slot->transform().localScale = {1, 1, 1};
        }
        slot->name = kSlotName + std::to_string(i);
        slot->SetActive(false);
        piecesContainerParent.emplace_back(slot);
    }
}

int GameJigsaw::ConfigUnLockScore(int level) { return CSVOperator::ConfigUnLockScore(level); }

// Sizes are cut down to whole pixels: a native 333 by 250 picture with a factor of 1.5 becomes 499
// by 375. Without a sprite the native size counts as 0 by 0.
double GameJigsaw::EnlargeImg(engine::Image& image, float w0, float h0) {
    const auto& sprite = image.sprite;
    const engine::Vec2 native = sprite ? sprite->NativeSize() : engine::Vec2{};
    const int w = static_cast<int>(native.x), h = static_cast<int>(native.y);
    const double factor = puzzle::EnlargeFactor(w, h, w0, h0);
    image.transform().SetSize({static_cast<float>(std::floor(factor * w)), static_cast<float>(std::floor(factor * h))});
    return factor;
}

// ------------------------------------------------------------------ set-up

bool GameJigsaw::LoadJigsawLevel(int level) {
    pause = false;
    levelId = level;
    gameState = GameState::start;
    gameMode = GameMode::JigsawLevel;
    links_.Reports().StartJigsawLevel(level);

    // A file id of 0 or less, or a file that LoadChecked turns down, leaves dataPuzzleLevel empty,
    // which is what Playable() reports.
    fileId_ = PlayerManager::Instance().GetLevelFileId(level);
    dataPuzzleLevel = fileId_ > 0 ? PuzzleLevelConfig::LoadChecked(fileId_) : std::nullopt;
    // Cleared ahead of the early return, so a level that fails to load cannot keep the placement
    // of the one before it.
    placement_.reset();
    if (!dataPuzzleLevel) {
        engine::Log::Error("GameJigsaw: jigsaw level " + std::to_string(level) + " cannot be played");
        return false;
    }
    MainMap* board = mainMap.Get();
    if (board) {
        // The grid goes onto the board before the loop below, because the tint depends on what
        // IsFilled says for each cell.
        LevelManager::DictionaryReader(*board, dataPuzzleLevel->BoardInfo, true);
        // Walls fade back so the picture's cells stand out.
        for (const auto& row : board->mapBlockList)
            for (BlockMap* cell : row) {
                const engine::Color tint = cell->IsFilled() ? engine::Color{1, 1, 1, 0.3f} : engine::Color::White();
                cell->SetColor(tint);
                if (auto* base = cell->gameObject()->GetComponent<engine::Image>()) base->SetColor(tint);
            }
    }

    // The level's own copy of the picture: the renderer lets it go with the level.
    auto shownTexture = PuzzleLevelConfig::OpenPicture(dataPuzzleLevel->MaskPath);
    auto shown = shownTexture ? engine::Sprite::FromTexture(shownTexture) : nullptr;
    if (engine::Image* img = imgMask.Get()) {
        img->sprite = shown;
        scale = EnlargeImg(*img, dataPuzzleLevel->MaskSizeX, dataPuzzleLevel->MaskSizeY);
        // The record stores the picture centre and the board offset separately; a mask offset of
        // 30 with a board offset of 10 puts the picture 20 to the right of its anchor.
        img->transform().anchoredPosition = {dataPuzzleLevel->MaskOffsetX - dataPuzzleLevel->BoardOffsetX,
                                             dataPuzzleLevel->MaskOffsetY - dataPuzzleLevel->BoardOffsetY};
        img->raycastTarget = false;
        img->gameObject()->SetActive(true);
    }
    // Measured in pixels of the shown picture. The cutting routine computes its own placement,
    // since the finished picture may have another size.
    if (shown && shown->texture) placement_ = puzzle::Place(*dataPuzzleLevel, shown->texture->width(), shown->texture->height());
    return LoadAllPiece();
}

// Pool keys belong to a piece only when they are digits, one underscore, digits: "12_3" qualifies,
// while "Block_1", "_3" and "12_" are passed over, so other pooled objects survive.
void GameJigsaw::DropPooledPieces(bool keepThisLevel) {
    GameObjectPool* pool = GameObjectPool::Instance();
    std::vector<std::string> keys;
    // The underscore is part of the prefix so that level 1 keeps "1_4" but not "12_4".
    const std::string mine = std::to_string(levelId) + "_";
    for (const auto& [key, list] : pool->cache) {
        const auto bar = key.find('_');
        if (bar == std::string::npos || bar == 0 || !std::all_of(key.begin(), key.begin() + static_cast<long>(bar), ::isdigit) ||
            !std::all_of(key.begin() + static_cast<long>(bar) + 1, key.end(), ::isdigit) || key.size() == bar + 1)
            continue;  // not a jigsaw piece
        if (keepThisLevel && key.starts_with(mine)) continue;
        keys.push_back(key);
    }
    // Dropping waits until the walk over the cache has ended, so the map is not changed under its
    // own iterator.
    for (const auto& key : keys) pool->Drop(key);
}

// Works in two passes: the first only looks the pieces up, the second moves them to the shelf. A
// set with one piece missing is therefore rejected before anything has been registered or shown.
bool GameJigsaw::LoadAllPiece() {
    const auto& pieces = dataPuzzleLevel->PiecesInfo;
    GameObjectPool* pool = GameObjectPool::Instance();
    std::vector<PieceContainer*> found;
    for (const auto& info : pieces) {
        GameObject* go = pool->FindUseable(PieceKey(levelId, info.id));
        PieceContainer* piece = go ? go->GetComponent<PieceContainer>() : nullptr;
        if (!piece || !piece->hasTarget) {
            // Not cut, or cut only in part: start again from nothing.
            DropPooledPieces(false);
            return false;
        }
        found.push_back(piece);
    }
    // Piece k goes to slot k, so the order in the file is the order on the shelf. The loop stops
    // at whichever runs out first, pieces or slots.
    for (size_t k = 0; k < pieces.size() && k < piecesContainerParent.size(); ++k) {
        PieceContainer* piece = found[k];
        GameObject* slot = piecesContainerParent[k].Get();
        piece->gameObject()->SetActive(true);
        // The home slot is recorded here because a pooled piece may last have belonged to another
        // parent; GoBackOriginPosition returns it to this one.
        piece->orgrinParent = slot;
        piece->SetParent(slot, true);
        piece->SetBoard(mainMap.Get());
        piece->dragLayer = dragLayer;
        piece->Reset();
        InitPieceData(pieces[k].id, piece);
        if (slot) slot->SetActive(true);
    }
    return true;
}

// Does nothing without a record or while another cut is under way. cutting_ stays true across the
// waits, and every way out of the routine past this guard has to clear it, as QuitGame does when
// it stops the routine halfway.
engine::Routine GameJigsaw::CropSpriteAndCreatePieces() {
    if (!dataPuzzleLevel || cutting_) co_return;
    cutting_ = true;
    DropPooledPieces(false);  // only this level's pieces are kept, and it has none whole
    // Record and level number are copied into the routine, so the steps after a wait do not depend
    // on members that QuitGame resets.
    const DataPuzzleLevel puzzleData = *dataPuzzleLevel;
    const int level = levelId;
    auto finished = PuzzleLevelConfig::OpenPicture(PuzzleLevelConfig::FinishedPictureName(fileId_));
    std::optional<puzzle::Placement> place =
        finished ? puzzle::Place(puzzleData, finished->width(), finished->height()) : std::nullopt;
    if (!finished || !place) {
        engine::Log::Error("GameJigsaw: no finished picture to cut level " + std::to_string(level) + " from");
        cutting_ = false;
        co_return;
    }
    // The cut decodes the finished picture; it is dropped again when the cut ends (or stops).
    struct Release {
        // Lives in the routine's own frame, so its destructor runs both at the normal end and when
        // a suspended routine is destroyed. Pixels that were already in memory before the cut are
        // left there for whoever loaded them.
        std::shared_ptr<engine::Texture> texture;
        bool wasResident;
        ~Release() {
            if (texture && !wasResident) texture->ReleasePixels();
        }
    } release{finished, finished->resident()};
    GameObjectPool* pool = GameObjectPool::Instance();
    std::vector<engine::Ref<PieceContainer>> made;
    for (size_t k = 0; k < puzzleData.PiecesInfo.size() && k < piecesContainerParent.size(); ++k) {
        const DataPuzzlePiece& info = puzzleData.PiecesInfo[k];
        // The first three pieces are made without a pause; from the fourth on there is one wait
        // before the cut and one after it, spreading the cost. Five pieces take four waits.
        if (k >= 3) co_await engine::NextFrame();
        auto texture = puzzle::CutPiecePicture(*finished, *place, info, "piece_" + PieceKey(level, info.id));
        if (k >= 3) co_await engine::NextFrame();
        GameObject* slot = piecesContainerParent[k].Get();
        PieceContainer* piece = PieceContainer::Create(slot);
        // Init comes after Create has put the piece in its slot, because it records the current
        // parent as the piece's home. It also clears hasTarget, which keeps an unfinished set
        // recognisable.
        piece->Init(info.id, info.pieceShape, engine::Sprite::FromTexture(texture));
        piece->SetBoard(mainMap.Get());
        piece->dragLayer = dragLayer;
        InitPieceData(info.id, piece);
        if (slot) slot->SetActive(true);
        pool->Add(PieceKey(level, info.id), piece->gameObject());
        // Held as references because frames pass before the targets are set; a piece destroyed
        // meanwhile is skipped.
        made.emplace_back(piece);
    }
    // Targets last: a piece with a target marks a level whose cut is complete.
    for (auto& ref : made)
        if (PieceContainer* piece = ref.Get())
            for (const auto& info : puzzleData.PiecesInfo)
                if (info.id == piece->id) piece->SetTargetLoc(info.targetMatchLoc);
    cutting_ = false;
}

// ------------------------------------------------------------------ book-keeping

void GameJigsaw::InitPieceData(int id, PieceContainer* piece) {
    // An id registered again gets the new piece but keeps its first position in order_, so
    // Pieces() never lists it twice.
    if (!pieceContainerDic.count(id)) order_.push_back(id);
    pieceContainerDic[id] = piece;
    fullyMatchedContainerDic[id] = false;
    matchedMapBlocksDic[id].clear();
}

// Returns null both for an unknown id and for a piece that has since been destroyed.
PieceContainer* GameJigsaw::GetContainer(int id) const {
    auto it = pieceContainerDic.find(id);
    return it == pieceContainerDic.end() ? nullptr : it->second.Get();
}

// Not const, because asking for an unknown id adds an empty list for it. The reference follows
// later changes and is no snapshot.
const std::vector<BlockMap*>& GameJigsaw::GetIDMatchedBlocks(int id) { return matchedMapBlocksDic[id]; }

std::vector<PieceContainer*> GameJigsaw::Pieces() const {
    std::vector<PieceContainer*> out;
    for (int id : order_)
        if (PieceContainer* p = GetContainer(id)) out.push_back(p);
    return out;
}

// ------------------------------------------------------------------ input

void GameJigsaw::OnPointerDown(engine::PointerEventData& e) {
    // While the hint's piece is flying, movingPiece belongs to the hint, so the pointer handlers
    // stay out until usingProp is cleared.
    if (usingProp) return;
    // In a paused or solved round a press picks nothing up; it ends a drag still in progress, and
    // OnPointerUp sends that piece to the shelf.
    if (pause || gameState == GameState::complete) {
        OnPointerUp(e);
        return;
    }
    // One piece at a time: a second touch during a drag is ignored.
    if (movingPiece) return;
    GameObject* hit = e.pointerCurrentRaycast.gameObject ? e.pointerCurrentRaycast.gameObject : e.pointerPressRaycast.gameObject;
    PieceContainer* piece = hit ? hit->GetComponentInParent<PieceContainer>() : nullptr;
    // The piece must be the very one registered under its id, since ids are only unique within a
    // level and another level's piece could carry the same number.
    if (!piece || !GetContainer(piece->id) || GetContainer(piece->id) != piece) return;
    movingPiece = piece;
    piece->canMove = true;
    MainMap* board = mainMap.Get();
    if (piece->blockArea == BlockArea::mainMapArea) {
        // A lifted piece gives up its cells at once and no longer counts as solved. The states are
        // reset before ClearMatchedBlocks empties the list that this loop walks.
        for (BlockMap* cell : matchedMapBlocksDic[piece->id]) cell->SetBlockState(BlockState::unfilled);
        SetFullyMatch(piece->id, false);
        ClearMatchedBlocks(piece->id);
        fromBoard_ = true;
        // A piece lifted off the board keeps the point where it was grabbed under the finger, so
        // it gets no vertical lift; one from the shelf takes its lift from UpdateYOffset.
        piece->SetYOffset(0);
        piece->UpdateTouchOffset(e.position);
        piece->SetScale(true, false);
        piece->DragMoveInMapArea(e.position);
    } else {
        fromBoard_ = false;
        piece->UpdateYOffset();
        piece->SetScale(true, true);
        piece->DragMove(e.position);
    }
    // Matching runs on the press too, so a release without any drag in between already has an
    // up-to-date isMatch.
    if (board) piece->MatchingByFirstBlock(*board);
    isPress = true;
}

void GameJigsaw::OnDrag(engine::PointerEventData& e) {
    PieceContainer* piece = movingPiece.Get();
    if (!piece || !piece->canMove || usingProp) return;
    if (pause || gameState == GameState::complete) {
        OnPointerUp(e);
        return;
    }
    // The way of moving was settled at the press and stays the same for the whole drag, even when
    // the piece leaves the board.
    if (fromBoard_) piece->DragMoveInMapArea(e.position);
    else piece->DragMove(e.position);
    if (MainMap* board = mainMap.Get()) piece->MatchingByFirstBlock(*board);
}

// Settles the drag with the result of the last match test: a fitting piece is placed, anything
// else returns to the shelf. Without a held piece it does nothing, so the extra calls from the
// other handlers are harmless.
void GameJigsaw::OnPointerUp(engine::PointerEventData&) {
    if (usingProp) return;
    PieceContainer* piece = movingPiece.Get();
    if (!piece) return;
    if (piece->canMove) {
        if (beforeMatchGameCB) beforeMatchGameCB();
        if (piece->isMatch && gameState != GameState::complete && !pause) {
            piece->SetScale(true, true);
            // Match must come first: it puts the piece on the board and sets blockArea, which
            // AfterMatchLogic needs for the check of the solved position.
            piece->Match(links_.Sounds());
            AfterMatchLogic();
        } else {
            piece->GoBackOriginPosition(links_.Sounds());
            piece->SetScale(false, true);
        }
    }
    // Read again instead of using the local pointer, because the callbacks above may have ended
    // the round and cleared movingPiece.
    if (PieceContainer* p = movingPiece.Get()) p->ResetMovingState();
    movingPiece.Reset();
    isPress = false;
    fromBoard_ = false;
}

void GameJigsaw::SendBack(PieceContainer* piece) {
    for (BlockMap* cell : matchedMapBlocksDic[piece->id]) cell->SetBlockState(BlockState::unfilled);
    ClearMatchedBlocks(piece->id);
    piece->SetScale(false, true);
    piece->GoBackOriginPosition(links_.Sounds());
    // Comes after SetScale, which raises the sorting order by one; this puts it back to the
    // resting value.
    piece->ResetMovingState();
    SetFullyMatch(piece->id, false);
}

// Shared by a drop and by the hint, and relies on movingPiece and its matching cells still being
// set; callers clear them afterwards. Overlapped pieces leave first, then the new piece is
// recorded and checked, so afterMatchGameCB sees the finished tables.
void GameJigsaw::AfterMatchLogic() {
    PieceContainer* piece = movingPiece.Get();
    if (!piece) return;
    if (gameState == GameState::start) gameState = GameState::playing;
    if (GameObject* placed = matchedPiecesContainer.Get()) piece->gameObject()->SetParent(placed, true);
    piece->transform().localScale = {1, 1, 1};
    HideOtherPiece();
    AddMatchedPiece();
    CheckPieceIsFullyMatched();
    if (afterMatchGameCB) afterMatchGameCB();
}

// One shared cell is enough to send a piece back whole: if the new piece covers cells A and B and
// another holds B and C, the other goes to the shelf. Pieces already there have an empty list and
// cannot overlap.
void GameJigsaw::HideOtherPiece() {
    PieceContainer* placed = movingPiece.Get();
    const auto& mine = placed->matchingMapBlocks;
    for (int id : order_) {
        PieceContainer* other = GetContainer(id);
        if (!other || other == placed) continue;
        const auto& theirs = matchedMapBlocksDic[id];
        const bool overlaps = std::any_of(theirs.begin(), theirs.end(), [&](BlockMap* c) {
            return std::find(mine.begin(), mine.end(), c) != mine.end();
        });
        if (overlaps) SendBack(other);
    }
}

void GameJigsaw::AddMatchedPiece() {
    PieceContainer* piece = movingPiece.Get();
    AddMatchedBlocks(piece->id, piece->matchingMapBlocks);
}

// Only ever sets the flag to true. It returns to false when the piece is lifted, sent back or
// registered anew.
void GameJigsaw::CheckPieceIsFullyMatched() {
    PieceContainer* piece = movingPiece.Get();
    if (piece->IsFullyMatched()) SetFullyMatch(piece->id, true);
}

// ------------------------------------------------------------------ hint

void GameJigsaw::Tip() {
    // Refused while a piece is held, since the hint borrows movingPiece for its own flight.
    if (usingProp || movingPiece || gameState == GameState::complete) return;
    PieceContainer* piece = nullptr;
    // Takes the first piece in registration order that is not on the board; with every piece
    // placed, even wrongly, there is no hint.
    for (PieceContainer* p : Pieces())
        if (p->blockArea != BlockArea::mainMapArea) {
            piece = p;
            break;
        }
    if (!piece || !piece->hasTarget) return;
    MainMap* board = mainMap.Get();
    BlockMap* target = board ? board->GetCell(piece->targetMatchedLoc.rowIndex, piece->targetMatchedLoc.cloumnIndex) : nullptr;
    if (!target) return;
    // The target must take the piece: every cell inside the board and not a wall.
    std::vector<BlockMap*> cells;
    for (Location l : puzzle::CellsAt(piece->shape, piece->targetMatchedLoc)) {
        BlockMap* c = board->GetCell(l.rowIndex, l.cloumnIndex);
        if (!c || c->IsFilled()) {
            engine::Log::Error("GameJigsaw: the hint's target of piece " + std::to_string(piece->id) + " is not on picture cells");
            return;
        }
        cells.push_back(c);
    }
    links_.Reports().LogJigsawTipFuncUsedTimes();
    // From here the piece is treated like a dropped one: AfterMatchLogic finds it through
    // movingPiece, and usingProp blocks the pointer until the flight has ended.
    movingPiece = piece;
    usingProp = true;
    piece->AddToMatchingMapBlocks(cells);
    piece->SetScale(true, true);
    // The flight outlasts this call, so the callback holds a reference that turns null if the
    // round is destroyed first.
    engine::Ref<GameJigsaw> self(this);
    piece->MatchToParent(target, [self] {
        GameJigsaw* round = self.Get();
        if (!round) return;
        round->AfterMatchLogic();
        if (PieceContainer* p = round->movingPiece.Get()) p->ResetMovingState();
        round->movingPiece.Reset();
        round->usingProp = false;
    }, true);
}

// ------------------------------------------------------------------ end of the round

bool GameJigsaw::CheckGameOver() {
    // With no pieces registered the loop below would find nothing unmatched and report a win, and
    // during a cut the table holds only part of the level's pieces.
    if (fullyMatchedContainerDic.empty() || cutting_) return false;
    for (const auto& [id, matched] : fullyMatchedContainerDic)
        if (!matched) return false;
    // More than a query: a solved round is marked complete here, after which presses pick up
    // nothing and QuitGame reports no failure.
    gameState = GameState::complete;
    return true;
}

engine::Routine GameJigsaw::DoInGameOver() {
    const int level = levelId;
    // Has to be asked before SaveData, which records the level as finished. The level number is
    // copied because the dialog opens only after a wait.
    const bool firstWin = !PlayerManager::Instance().IsJigsawLevelFinished(level);
    SaveData();
    co_await engine::WaitSeconds(kResultDelay);
    links_.Dialogs().ShowUITipJigsawAccount(level, firstWin);
}

// The props are added on every call, for a repeated win as well as a first one.
void GameJigsaw::SaveData() {
    PlayerManager& pm = PlayerManager::Instance();
    pm.FinishJigsawLevel(levelId, TimerUtils::Now());
    pm.AddProp(static_cast<int>(PropType::rotate), kPropsPerSolve);
    links_.Reports().FinishJigsawLevel(levelId);
}

void GameJigsaw::QuitGame() {
    // levelId is -1 before a load and after a quit, so quitting twice reports one failure at most.
    if (levelId >= 0 && gameState != GameState::complete) links_.Reports().FailJigsawLevel(levelId);
    GameLevelLogic::QuitGame();  // stops the cut and any other routine of the round
    // A stopped routine never reaches its own reset of this flag, and a flag left on would refuse
    // the next cut.
    cutting_ = false;
    for (auto& [id, cells] : matchedMapBlocksDic)
        for (BlockMap* cell : cells) cell->SetBlockState(BlockState::unfilled);
    GameObjectPool* pool = GameObjectPool::Instance();
    for (auto& [id, ref] : pieceContainerDic)
        if (PieceContainer* p = ref.Get()) {
            // A flight still under way is killed before the piece is pooled, so its end step
            // cannot place the piece after the round is over.
            if (engine::Tween* t = p->moveTween.Get()) t->Kill();
            // Pieces are pooled, not destroyed, so replaying the same level finds them in
            // LoadAllPiece and needs no new cut.
            pool->CollectObject(p->gameObject());
        }
    // The slots are static and outlive the round; hiding them leaves an empty shelf for the next
    // level.
    for (auto& slot : piecesContainerParent)
        if (GameObject* g = slot.Get()) g->SetActive(false);
    if (engine::Image* img = imgMask.Get()) img->sprite.reset();
    levelId = -1;
    isPress = false;
    usingProp = false;
    movingPiece.Reset();
    dataPuzzleLevel.reset();
    placement_.reset();
    fullyMatchedContainerDic.clear();
    pieceContainerDic.clear();
    matchedMapBlocksDic.clear();
    order_.clear();
}
