/*
 * Carries a round from touch to refill. A press stores a tray piece in movingContainer, drags keep
 * dragLines_ current for the spot under it, and the release places the piece, parks it in the slot
 * or sends it home. After a placement the clear turns dragLines_ into lastClear_, which sound and
 * score read, and NextRound then refills the tray and may set gameState to complete.
 * movingContainer must stay set until the scoring is done. Callbacks that run later capture this
 * controller, so their sequences and routines are recorded and stopped when the round ends.
 */
#include "rules/GameLevelLogic.h"

#include <algorithm>
#include <string>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"
#include "progress/PlayerManager.h"
#include "rules/PropItem.h"
#include "rules/RoundEffects.h"
#include "rules/RoundRandom.h"
#include "rules/RoundSounds.h"
#include "services/Analytics.h"


GameLevelLogic::GameLevelLogic() = default;
GameLevelLogic::GameLevelLogic(const RoundConnections& connections) : links_(connections) {}

// Sequences and routines hold this pointer, so they are stopped while the members they use still
// exist.
GameLevelLogic::~GameLevelLogic() { StopRoundWork(); }

// ------------------------------------------------------------------ set-up and tear-down

void GameLevelLogic::InitMainMapData(MainMap* map) {
    mainMap = map;
    extraArea = map ? map->extraArea.Get() : nullptr;
    spawnLocationList = map ? map->spawnLocations : std::vector<engine::Ref<engine::GameObject>>{};
    if (SaveBox* slot = extraArea.Get()) slot->Init();
}

// Ends whatever an earlier game left before the new tray manager replaces the old one. The state
// stays none here; moving on to start or playing is left to others.
void GameLevelLogic::InitGame() {
    gameState = GameState::none;
    gameMode = GameMode::Classic;
    usingProp = isStrike = inStriking = pause = enableRotation = false;
    strikeTimes = 0;
    gameScore = std::make_unique<GameScore>(0);
    // A tray left from an earlier game on this controller must not leave pieces behind.
    if (containerManager) {
        containerManager->KillSequence();
        containerManager->ResetContainerList();
        // The slot's piece went back to the pool with the rest.
        if (SaveBox* slot = extraArea.Get()) slot->Init();
    }
    movingContainer.Reset();
    containerManager = std::make_unique<BlockContainerManager>(mainMap.Get());
    // A piece can be recycled while the finger still holds it. Ending the touch then keeps later
    // drag events from moving a pooled piece.
    containerManager->onRecycle = [this](BlockContainer* piece) {
        if (movingContainer.Get() == piece) CancelTouch(piece);
    };
}

// The base class keeps no saved round, so all three entries begin a clean one and the level id is
// ignored.
void GameLevelLogic::NewGame() { InitGame(); }
void GameLevelLogic::LoadGame() { InitGame(); }
void GameLevelLogic::LoadGame(int) { InitGame(); }

void GameLevelLogic::QuitGame() {
    // Nothing the round started may call back into a board or controller that is gone.
    StopRoundWork();
    // CancelTouch needs both the board, to put out its highlights, and the held piece, so it runs
    // before either reference is dropped.
    if (BlockContainer* piece = movingContainer.Get()) CancelTouch(piece);
    spawnLocationList.clear();
    DelLevelLogic.Clear();
    movingContainer.Reset();
    if (containerManager) containerManager->ResetContainerList();
    containerManager.reset();
    mainMap.Reset();
    extraArea.Reset();
    beforeMatchGameCB = nullptr;
    afterMatchGameCB = nullptr;
    isStrike = inStriking = pause = enableRotation = false;
}

// May run twice, from QuitGame and again from the destructor: the lists are emptied and the tray
// manager is gone by then, so the second pass finds nothing to stop.
void GameLevelLogic::StopRoundWork() {
    for (auto& ref : sequences_)
        if (engine::Sequence* s = ref.Get()) s->Kill();
    sequences_.clear();
    if (engine::RoutineScheduler* sched = engine::RoutineScheduler::Current())
        for (engine::RoutineId id : routines_) sched->Stop(id);
    routines_.clear();
    if (containerManager) containerManager->KillSequence();
}

// Returns 0 when nothing could be started. Finished ids are pruned at each start, so the list does
// not grow over a long round.
engine::RoutineId GameLevelLogic::StartRoundRoutine(engine::Routine routine) {
    engine::RoutineScheduler* sched = engine::RoutineScheduler::Current();
    if (!sched) {
        engine::Log::Error("GameLevelLogic: no routine scheduler; the routine is not started");
        return 0;
    }
    engine::RoutineId id = sched->Start(std::move(routine));
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [sched](engine::RoutineId r) { return !sched->IsRunning(r); }),
                    routines_.end());
    // A routine that already ended inside Start is not recorded, though its id is still returned.
    if (sched->IsRunning(id)) routines_.push_back(id);
    return id;
}

// Drops ended sequences before adding the new one, and records it so that StopRoundWork can kill
// it.
engine::Sequence& GameLevelLogic::TrackSequence(engine::Sequence& s) {
    s.SetLink(*this);
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const engine::Ref<engine::Sequence>& r) {
                         return !r.Get() || !r->IsActive();
                     }),
                     sequences_.end());
    sequences_.emplace_back(&s);
    return s;
}

// Ended sequences stay listed until the next TrackSequence call, so activity is checked here
// rather than taking the list's size.
size_t GameLevelLogic::RunningSequenceCount() const {
    size_t n = 0;
    for (auto& ref : sequences_)
        if (engine::Sequence* s = ref.Get(); s && s->IsActive()) ++n;
    return n;
}

bool GameLevelLogic::GetOverState() { return gameState == GameState::complete; }

// ------------------------------------------------------------------ the game screen's hooks

void GameLevelLogic::StartRound(bool continueSaved) {
    if (continueSaved) LoadGame();
    else NewGame();
}

void GameLevelLogic::SetUpScreen() { UpdateProgressText(links_.progressText); }

void GameLevelLogic::InPlayCheck() { UpdateProgressText(links_.progressText); }

void GameLevelLogic::UpdateProgressText(engine::Text* textUI) { UpdateProgressText(textUI, progressCount_); }

void GameLevelLogic::UpdateProgressText(engine::Text* textUI, int num) {
    if (textUI) textUI->text = std::to_string(num);
}

float GameLevelLogic::LeftSpacesInMainMap() const {
    const MainMap* map = mainMap.Get();
    return map ? map->GetEmptyPercent() : 0.0f;
}

void GameLevelLogic::SetStrikeState(int clearCount) {
    if (clearCount > 0) isStrike = inStriking = true;
}

// ------------------------------------------------------------------ per frame

void GameLevelLogic::Update() {
    // The strike window runs down only while playing; in the start and complete states it stands
    // still.
    if (gameState != GameState::playing) return;
    if (inStriking) Timer();
    links_.Reports().LogGameTimeSpan(engine::Time::deltaTime());
}

// A clear raises isStrike, and the next frame turns it into one more strikeTimes and a full
// window: with strikeTimes 1 and 2 seconds left, it becomes 2 and 5 seconds. When time runs out
// the count returns to 0 and the timer is loaded again. With the timer at its initial 0, the first
// clear falls into the else branch, so it counts no strike and only loads the window for the next
// one.
void GameLevelLogic::Timer() {
    timer -= engine::Time::deltaTime();
    if (timer >= 0) {
        if (isStrike) {
            isStrike = false;
            timer = strikeTimer;
            ++strikeTimes;
        }
    } else {
        isStrike = inStriking = false;
        timer = strikeTimer;
        strikeTimes = 0;
    }
}

// ------------------------------------------------------------------ drag and drop

BlockContainer* GameLevelLogic::PieceUnder(const engine::PointerEventData& e) const {
    // Takes the first object the event offers, from the current hit back to the one entered. The
    // piece is looked up through the parents because the hit may be one of its child objects.
    engine::GameObject* hit = e.pointerCurrentRaycast.gameObject;
    if (!hit) hit = e.pointerPressRaycast.gameObject;
    if (!hit) hit = e.rawPointerPress;
    if (!hit) hit = e.pointerEnter;
    return hit ? hit->GetComponentInParent<BlockContainer>() : nullptr;
}

bool GameLevelLogic::OwnsTouch(const engine::PointerEventData& e) const {
    // A paused or finished round ends the touch on whatever pointer speaks next.
    return e.pointerId == movingPointerId_ || pause || gameState == GameState::complete;
}

void GameLevelLogic::OnPointerDown(engine::PointerEventData& e) {
    // Handled as a release, so that a piece still held when the round was paused or finished is
    // let go.
    if (pause || GetOverState()) {
        OnPointerUp(e);
        return;
    }
    // One piece at a time: a second finger is ignored while the first holds a piece.
    if (movingContainer) return;
    BlockContainer* piece = PieceUnder(e);
    if (!piece || !containerManager || !mainMap) return;
    auto& tray = containerManager->GetExistContainers();
    // Pieces outside the tray list cannot be picked up, whatever the raycast hit.
    if (std::find(tray.begin(), tray.end(), piece) == tray.end()) return;
    // Pieces sliding out of a refresh are on their way to the pool.
    if (containerManager->IsRefreshing() && piece->blockArea != BlockArea::extraArea) return;
    movingContainer = piece;
    movingPointerId_ = e.pointerId;
    piece->UpdateYOffset();
    // In rotation mode a press may mean a turn or a move, so the piece is neither enlarged nor
    // lifted yet; OnDrag decides.
    if (enableRotation) {
        piece->canRotate = true;
        piece->UpdateTouchPos(e.position, true);
        return;
    }
    piece->canMove = true;
    piece->ClickScale(EnlargesPickedPiece());
    piece->DragMove(e.position);
}

void GameLevelLogic::OnDrag(engine::PointerEventData& e) {
    BlockContainer* piece = movingContainer.Get();
    if (!piece || !OwnsTouch(e)) return;
    // Runs until the finger's path makes the piece movable. From then on it is dragged as in
    // normal mode, with the enlargement that the press left out.
    if (enableRotation && piece->canRotate && !piece->canMove) {
        piece->UpdateTouchPos(e.position, false);
        piece->CheckIsMoveOrRotate();
        if (piece->canMove) {
            piece->ClickScale(EnlargesPickedPiece());
            piece->ShowRotationIcon(false);
        }
    }
    // The order matters: the piece moves first, then the cells under it are matched, and
    // MatchLogic works out the completed lines from those cells.
    if (piece->canMove && mainMap) {
        piece->DragMove(e.position);
        piece->CheckInMoving();
        piece->MatchingByFirstBlock(*mainMap);
        MatchLogic();
    }
    if (pause || GetOverState()) OnPointerUp(e);
}

// A turn and a move are handled separately, by canRotate and canMove. A moved piece goes to the
// slot if it hovers there, else onto the board if it matches, else back home.
void GameLevelLogic::OnPointerUp(engine::PointerEventData& e) {
    BlockContainer* piece = movingContainer.Get();
    if (!piece || !OwnsTouch(e)) return;
    MainMap* map = mainMap.Get();
    if (piece->canRotate) {
        if (!piece->isSymmetry) {
            piece->RotateInClockWise(links_.Sounds());
            // The turned shape fits different places, so its match is tested again.
            if (map) map->CheckContainerCanMatch(*piece);
        }
    }
    if (piece->canMove) {
        ContainerLightControl(false);
        piece->StopShowTipMatchImage();
        SaveBox* slot = extraArea.Get();
        if (piece->canPlaceinExtraArea && slot) {
            piece->MoveToTransferStation(slot->extraLocation.Get(), links_.Sounds());
            // If the slot did not take the piece, its area is still not extraArea and it returns
            // home.
            if (piece->blockArea != BlockArea::extraArea) piece->GoBackOriginPosition(links_.Sounds());
            JustMoved();
            if (enableRotation) piece->ShowRotationIcon(true);
        } else {
            if (beforeMatchGameCB) beforeMatchGameCB();
            if (piece->isMatch) {
                piece->Match(links_.Sounds());
                // The steps inside still read movingContainer for the tray and the score, so it is
                // reset only afterwards.
                AfterMatchLogic();
                // The piece is back in the pool (and may already serve the new tray).
                movingContainer.Reset();
                return;
            }
            piece->GoBackOriginPosition(links_.Sounds());
            if (enableRotation) piece->ShowRotationIcon(true);
        }
    }
    // Read again because the steps above can recycle the piece, and CancelTouch has then already
    // reset it and cleared the reference.
    if (BlockContainer* still = movingContainer.Get()) {
        still->SetScale(false, true);
        still->ResetMovingState();
        movingContainer.Reset();
    }
}

// The square lights go out first because ContainerLightControl works on movingContainer, which is
// cleared last. Emptying dragLines_ keeps lines found for this abandoned position from being
// cleared by a later drop.
void GameLevelLogic::CancelTouch(BlockContainer* piece) {
    if (!piece) return;
    ContainerLightControl(false);
    piece->StopShowTipMatchImage();
    if (MainMap* map = mainMap.Get()) map->StopHighLight();
    dragLines_ = {};
    piece->HideShadowImage();
    piece->SetScale(false, true);
    piece->ResetMovingState();
    piece->transform().SetLocalPosition({0, 0, 0});
    if (enableRotation) piece->ShowRotationIcon(true);
    if (movingContainer.Get() == piece) movingContainer.Reset();
}

// Leaves the lines in dragLines_, where they stay until the drop: DoClearBlocks clears exactly
// these and does not search the board again.
void GameLevelLogic::MatchLogic() {
    BlockContainer* piece = movingContainer.Get();
    MainMap* map = mainMap.Get();
    if (!piece || !map) return;
    map->CheckFullFilled(piece->matchingMapBlocks, dragLines_);
    ContainerLightControl(true);
}

void GameLevelLogic::ContainerLightControl(bool detect) {
    BlockContainer* piece = movingContainer.Get();
    if (!piece) return;
    // With detect false the search is skipped and all squares of the piece go dark.
    const bool any = detect && IsContainerCanClear();
    // Each square ends lit or dark; one that stays as it was is not switched off and on.
    for (Block* b : piece->blocks) {
        const bool lit = any && std::find(containerHighLightList.begin(), containerHighLightList.end(), b) !=
                                    containerHighLightList.end();
        if (lit) b->ShowHighLight();
        else b->StopHighLight();
    }
}

// Collects the held piece's squares that lie over a cell of a completed line. A square in both a
// row and a column is entered twice, which does no harm because the list is only searched and
// tested for emptiness.
bool GameLevelLogic::IsContainerCanClear() {
    containerHighLightList.clear();
    BlockContainer* piece = movingContainer.Get();
    MainMap* map = mainMap.Get();
    if (!piece || !map) return false;
    for (const MainMap::CellList& list : dragLines_.lists)
        for (Block* b : piece->blocks) {
            BlockMap* cell = b->matchingMapBlock();
            if (cell && std::find(list.begin(), list.end(), cell) != list.end()) containerHighLightList.push_back(b);
        }
    return !containerHighLightList.empty();
}

// Parking a piece in the slot counts as a first move and can bring a refill, just as a placement
// does.
void GameLevelLogic::JustMoved() {
    if (gameState == GameState::start) gameState = GameState::playing;
    NextRound();
}

// ------------------------------------------------------------------ after a drop

void GameLevelLogic::AfterMatchLogic() {
    // The order is fixed: the tray is updated before NextRound looks at it, the clear fills
    // lastClear_ before sound and score read it, and the fit test comes last so that it sees the
    // cleared board.
    if (containerManager) containerManager->UseContainer(movingContainer.Get(), false);
    if (gameState == GameState::start) gameState = GameState::playing;
    DoClearBlocks();
    PlayClearAudioCilpByType();
    GetScoreNPlayAnim();
    if (afterMatchGameCB) afterMatchGameCB();
    NextRound();
}

// lastClear_ is emptied first, so without a board the placement counts as clearing nothing.
// dragLines_ is emptied afterwards so the same lines cannot be cleared twice.
void GameLevelLogic::DoClearBlocks() {
    lastClear_ = {};
    if (MainMap* map = mainMap.Get()) lastClear_ = map->ClearBlocks(dragLines_);
    dragLines_ = {};
}

// A single line picks its clip by strike count, held to the last one: with 4 clips, strikeTimes 2
// plays index 2 and strikeTimes 7 plays index 3. Several lines at once play the combo sound
// instead.
void GameLevelLogic::PlayClearAudioCilpByType() {
    const int c = lastClear_.lines;
    RoundSounds& sounds = links_.Sounds();
    if (c > 1) {
        sounds.PlayInCombo();
    } else if (c == 1) {
        const int clips = sounds.ComboClipCount();
        if (clips > 0) sounds.PlayInStrike(strikeTimes < clips ? strikeTimes : clips - 1);
    }
}

// Without a clear the points depend on the piece's number of squares, with one on the lines and on
// a running strike. The points are counted at once; the effect follows after a short delay.
void GameLevelLogic::GetScoreNPlayAnim() {
    if (!gameScore) gameScore = std::make_unique<GameScore>(0);
    const int c = lastClear_.lines;
    int points = 0;
    if (c <= 0) {
        BlockContainer* piece = movingContainer.Get();
        points = gameScore->GetScoreNotClear(piece ? int(piece->blocks.size()) : 0);
    } else {
        points = gameScore->GetScoreCanClear(c, strikeTimes > 0);
    }
    OnPlacementScored(points);
    if (c <= 0) return;

    // Which number to show is decided now: by the time the effect plays the strike may have
    // moved on.
    const bool strike = strikeTimes > 0;
    engine::Vec3 position{0, 0, 0};
    // Only a single line needs a position, since the combo effect takes none. The first list that
    // is not empty supplies the cell.
    if (c == 1) {
        for (const MainMap::CellList& list : lastClear_.lists) {
            if (list.empty()) continue;
            BlockMap* cell = lastClear_.squares && list.size() > 4 ? list[4] : list[0];
            position = cell->transform().position();
            break;
        }
    }
    engine::Sequence& s = TrackSequence(engine::Sequence::Create());
    s.AppendInterval(kScoreEffectDelay);
    RoundEffects* effects = &links_.Effects();
    s.AppendCallback([effects, c, points, strike, position] {
        RoundEffects& fx = *effects;
        if (c > 1) fx.PlayComBoAnim(points, c);
        else if (strike) fx.PlayStrikeAnim(position, points);
        else fx.PlayScoreAnim(position, points);
    });
    // The strike flags rise only after the effect, so a clear is never scored as part of the
    // strike it starts itself. This callback uses the controller, which is why the sequence is
    // tracked and dies with the round.
    s.AppendCallback([this] { isStrike = inStriking = true; });
}

void GameLevelLogic::SpawnContainers(int index) {
    if (containerManager) containerManager->SpawnContainers(spawnLocationList, index, GetCurrentScore());
}

// A refill is due when the tray is empty or when its one remaining piece sits in the slot. With
// one piece in the slot and one in the tray, it has to wait.
bool GameLevelLogic::CanSpawnNewContainers(std::vector<BlockContainer*>& list) {
    if (list.empty()) return true;
    SaveBox* slot = extraArea.Get();
    return slot && list.size() == 1 && !slot->GetEmpty() && list[0]->blockArea == BlockArea::extraArea;
}

// The fit test comes first because CheckIsNoSpace reads the canPlace flags of the pieces.
void GameLevelLogic::FitTestAndCheck() {
    MainMap* map = mainMap.Get();
    if (!map || !containerManager) return;
    auto& tray = containerManager->GetExistContainers();
    map->CheckAllContainersCanMatch(tray);
    CheckIsNoSpace(tray);
}

void GameLevelLogic::NextRound() {
    if (!containerManager) return;
    auto& tray = containerManager->GetExistContainers();
    if (CanSpawnNewContainers(tray)) {
        SpawnContainers(1);
        // New pieces have no rotation icon or charging callback yet, so the mode is switched on
        // again for the whole tray.
        if (enableRotation) SetRotationOn(true);
    }
    FitTestAndCheck();
}

// Returns true and completes the round when no piece fits, counting turned shapes in rotation
// mode. An empty list has nothing that fits and ends it too.
bool GameLevelLogic::CheckIsNoSpace(std::vector<BlockContainer*>& list) {
    if (SaveBox* slot = extraArea.Get()) {
        // The last piece can still be parked in the empty slot, which brings a refill, so the
        // round goes on even if the piece fits nowhere. The hint then points the player to the
        // slot.
        if (list.size() == 1 && slot->GetEmpty()) {
            if (!list[0]->canPlace) slot->ShowHint();
            else slot->StopHint();
            return false;
        }
        slot->StopHint();
    }
    for (BlockContainer* piece : list)
        if (piece->canPlace) return false;
    if (enableRotation && AfterRotateCanPlace(list)) return false;
    gameState = GameState::complete;
    return true;
}

// Starts from the shape as currently turned and tries three further turns. A fourth would give
// back the shape whose canPlace the caller has already tested.
bool GameLevelLogic::AfterRotateCanPlace(const std::vector<BlockContainer*>& list) {
    MainMap* map = mainMap.Get();
    if (!map) return false;
    for (BlockContainer* piece : list) {
        BlockMatrixPtr m = piece->transferMatrix ? piece->transferMatrix : piece->originMatrix;
        for (int turn = 0; turn < 3 && m; ++turn) {
            m = BlockContainer::MatrixTransfer(m);
            if (m && map->CheckContainerCanPlaceByMatrix(*m)) return true;
        }
    }
    return false;
}

// ------------------------------------------------------------------ rotation and refresh

void GameLevelLogic::SetRotationOn(bool isOn) {
    // With no tray yet only the flag is stored; NextRound applies it to the pieces when it deals
    // them.
    if (!containerManager) {
        enableRotation = isOn;
        return;
    }
    auto& tray = containerManager->GetExistContainers();
    if (isOn) {
        enableRotation = true;
        for (BlockContainer* piece : tray) {
            piece->ShowRotationIcon(true);
            // The callback holds a reference it can check, so it does nothing if the piece is gone
            // by the time it runs.
            engine::Ref<BlockContainer> ref(piece);
            piece->afterMatchCallBack = [this, ref] {
                if (BlockContainer* p = ref.Get()) UseProp(p);
            };
        }
        return;
    }
    enableRotation = false;
    for (BlockContainer* piece : tray) {
        piece->afterMatchCallBack = nullptr;
        piece->ResetRotationState(false);
    }
    // Turning the pieces back can leave nothing that fits: the round must then end, not
    // wait for a move nobody can make.
    if (gameState == GameState::playing || gameState == GameState::start) FitTestAndCheck();
}

// A piece whose shape ends unchanged costs nothing. A rotate prop is spent first, and coins are
// taken only when there is none.
void GameLevelLogic::UseProp(BlockContainer* container) {
    if (!container || !container->CheckShapeChanged() || !ChargesRotation()) return;
    PlayerManager& pm = PlayerManager::Instance();
    constexpr int rotate = static_cast<int>(PropType::rotate);
    if (pm.CanUseProp(rotate, 1)) pm.UseProp(rotate, 1);
    else pm.UsePlayerCoins(PropItem::propCost);
}

// The callback belongs to the refreshed tray: its pieces need the rotation set-up and a fit test
// before the round can tell whether it goes on. Without a tray manager the result is false.
bool GameLevelLogic::ReloadContainerList(int spawnPlanIndex) {
    if (!containerManager) return false;
    return containerManager->RefreshContainers(spawnLocationList, spawnPlanIndex, GetCurrentScore(), [this] {
        if (enableRotation) SetRotationOn(true);
        FitTestAndCheck();
    });
}

void GameLevelLogic::ClearBlocksRandomlyReward() {
    MainMap* map = mainMap.Get();
    if (!map || !containerManager) return;
    int h = 3;
    for (BlockContainer* piece : containerManager->GetExistContainers()) {
        const BlockMatrixPtr& m = piece->transferMatrix ? piece->transferMatrix : piece->originMatrix;
        if (m) h = std::max(h, m->rows());
    }
    const int size = map->maxRowCloumn;
    // With size 9 and h 3 the start is drawn from Range(1, 6), and a start of 4 covers rows 4, 5
    // and 6. The loop's own bound stops it at the last row.
    const int n = RoundRandom::Range(1, size - h);
    std::vector<engine::Ref<BlockMap>> cells;
    for (int r = n; r < n + h && r < size; ++r)
        for (BlockMap* cell : map->mapBlockList[r])
            if (cell->IsFilled()) cells.emplace_back(cell);
    engine::Sequence& s = TrackSequence(engine::Sequence::Create());
    // The cells are chosen now but changed when the sequence runs, so they are kept as references
    // and any that have gone are skipped.
    s.AppendCallback([this, cells] {
        for (const auto& ref : cells)
            if (BlockMap* cell = ref.Get()) {
                cell->ShowHighLight();
                cell->MiniusClearCount(2);
                cell->PlayClearedAnim();
            }
        // The emptied cells change what fits, so the pieces' flags are renewed. CheckIsNoSpace is
        // not called, so this step cannot end the round.
        if (MainMap* m = mainMap.Get(); m && containerManager)
            m->CheckAllContainersCanMatch(containerManager->GetExistContainers());
    });
    // Keeps the sequence active for half a second after the clear, so RunningSequenceCount still
    // counts it during that time.
    s.AppendInterval(0.5f);
}
