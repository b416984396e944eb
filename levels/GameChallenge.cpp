/*
 * Runs one challenge round from loading its level to recording its result. Loading resets the
 * round, fills board and tray and derives a target for the mode; moves then add progress, and the
 * end check compares progress with that target. A decided round passes to the ending routine,
 * which records and pays first and opens the dialog later. The mode id steers the branches, while
 * endingStarted_ and saved_ keep one result from being handled twice.
 */
#include "levels/GameChallenge.h"

#include "platform/engine/Time.h"

#include <algorithm>
#include <string>

#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "levels/LevelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/Text.h"
#include "progress/DataConfig.h"
#include "progress/PlayerManager.h"
#include "progress/RewardManager.h"
#include "rules/RoundDialogs.h"
#include "rules/RoundEffects.h"
#include "rules/RoundSounds.h"
#include "services/Analytics.h"
#include "services/TimerUtils.h"
#include "ui/UISpritePool.h"

GameChallenge::GameChallenge(int mode, MainMap* board) : modeId(mode) {
    SetProgressCount(0);
    InitMainMapData(board);
    // The clear challenge counts lines only: its board clears no squares.
    if (board) board->hasSudoku = mode != DataConfig::Id_ClearMode;
}

GameChallenge::GameChallenge(const RoundConnections& connections, GameMode mode)
    : GameLevelLogic(connections), modeId(static_cast<int>(mode)) {
    SetProgressCount(0);
    collectTarget = connections.collectTarget;
    InitMainMapData(connections.board);
    if (connections.board) connections.board->hasSudoku = modeId != DataConfig::Id_ClearMode;
}

GameChallenge::~GameChallenge() = default;

void GameChallenge::StartRound(bool) {
    const RoundConnections& c = Connections();
    // A zero day means the connections name none, so today is played. For a named day, level
    // number 7 is used as given, while 0 or less is replaced by that day's own number.
    if (c.day.IsZero()) LoadGame();
    else LoadGame(c.day, c.levelIndex > 0 ? c.levelIndex : LevelManager::Instance().GetLevelIndex(c.day));
}

void GameChallenge::InPlayCheck() {
    // The score challenge shows its score counting up; the others their count at once.
    if (modeId == DataConfig::Id_ScoreMode) {
        if (RoundScreen* screen = Connections().screen) screen->CountUpScore();
        else UpdateProgressText(Connections().progressText, GetCurrentScore());
        return;
    }
    UpdateProgressText(Connections().progressText);
}

void GameChallenge::LoadGame() {
    // The clock is read once for both values, so a call at midnight cannot pair one day with the
    // level number of the next.
    const DateTime today = TimerUtils::Now().Date();
    LoadGame(today, LevelManager::Instance().GetLevelIndex(today));
}

void GameChallenge::LoadGame(int levelIndex) { LoadGame(TimerUtils::Now().Date(), levelIndex); }

// All round state is reset before the board and the level are checked. An early return therefore
// leaves a target of 0, which CheckGameOver does not accept as a win.
void GameChallenge::LoadGame(const DateTime& day, int levelIndex) {
    InitGame();
    date = day.Date();
    levelIndex_ = levelIndex;
    isWin = endingStarted_ = saved_ = false;
    *flying_ = false;
    reward_ = DataReward();
    mapBlocks.clear();
    SetCount(0, 0);
    std::optional<DataDailyLevelInfo> level = LevelManager::Instance().LoadDailyLevelData(modeId, levelIndex);
    gameState = GameState::start;
    gameMode = static_cast<GameMode>(modeId);
    links_.Reports().StartDailyLevel(modeId, levelIndex);
    MainMap* map = mainMap.Get();
    if (!map) {
        engine::Log::Error("GameChallenge: a round without a board");
        return;
    }
    if (!level) {
        // Only the daily modes and the obstacle mode have levels; the board stays empty and the
        // round has nothing to win.
        engine::Log::Error("GameChallenge: no level for mode " + std::to_string(modeId));
        return;
    }
    // The board is filled before the collect marks, which go on filled cells only, and before the
    // closing match check, which needs both board and tray.
    LevelManager::DictionaryReader(*map, level->mapInfo.mapMatrix, false);
    if (containerManager) containerManager->LoadContainers(level->mapInfo, spawnLocationList, nullptr, kSpawnPlan, GetCurrentScore());
    if (modeId == DataConfig::Id_CollectMode && level->collectItemLocation) {
        auto sprite = UISpritePool::Instance().GetSpriteByName(kCollectSprite);
        for (const Location& loc : *level->collectItemLocation) {
            // Level locations count from 1 and cells from 0, so row 1, column 9 becomes cell (0,
            // 8).
            BlockMap* cell = map->GetCell(loc.rowIndex - 1, loc.cloumnIndex - 1);
            if (!cell) continue;
            // An item only on a filled cell: an empty cell carries nothing to collect.
            if (!cell->IsFilled()) continue;
            cell->SetImage(sprite);
            // The tag, not the picture, is what marks an item: InitTarget counts tags, and
            // clearing a line looks for them.
            cell->gameObject()->tag = BlockMap::kTagCollectItem;
        }
    }
    // Has to follow the tagging above, or a collect round would count no items and get a target of
    // 0.
    InitTarget();
    if (containerManager) map->CheckAllContainersCanMatch(containerManager->GetExistContainers());
}

void GameChallenge::InitTarget() {
    MainMap* map = mainMap.Get();
    mapBlocks.clear();
    switch (modeId) {
        case DataConfig::Id_ScoreMode:
            SetTargetCount(kScoreTarget);
            break;
        case DataConfig::Id_CollectMode:
            // Counts tagged cells instead of the level's list. Ten listed locations with two on
            // empty cells and one repeated give a target of 7.
            if (map)
                for (auto& row : map->mapBlockList)
                    for (BlockMap* c : row)
                        if (c->IsFilled() && c->gameObject()->tag == BlockMap::kTagCollectItem) mapBlocks.push_back(c);
            SetTargetCount(int(mapBlocks.size()));
            break;
        case DataConfig::Id_ClearMode:
            // The starting target is the number of filled cells; GetScoreNPlayAnim raises it as
            // pieces are placed.
            if (map) mapBlocks = map->GetFilledMapBlocks();
            SetTargetCount(int(mapBlocks.size()));
            break;
        default:
            SetTargetCount(0);
            break;
    }
}

// Turns the last move into progress by the mode's own rule. Only the score mode calls the base
// scoring; collect and clear rounds work from the last clear, and other modes add nothing.
void GameChallenge::GetScoreNPlayAnim() {
    MainMap* map = mainMap.Get();
    switch (modeId) {
        case DataConfig::Id_ScoreMode:
            GameLevelLogic::GetScoreNPlayAnim();
            // The end check judges the round's true score; the shown number rolls up after.
            SetProgressCount(GetCurrentScore());
            break;
        case DataConfig::Id_CollectMode: {
            const MainMap::Cleared& cleared = LastClear();
            if (!map || cleared.lines <= 0) break;
            // A cell can be in more than one cleared list, for instance where a row and a column
            // cross. The search keeps it once, so its item adds 1 and starts one flight.
            std::vector<BlockMap*> gathered;
            for (const auto& list : cleared.lists)
                for (BlockMap* c : list)
                    if (c->gameObject()->tag == BlockMap::kTagCollectItem &&
                        std::find(gathered.begin(), gathered.end(), c) == gathered.end())
                        gathered.push_back(c);
            if (gathered.empty()) break;
            engine::GameObject* target = collectTarget.Get();
            RoundSounds* sounds = &links_.Sounds();
            for (BlockMap* c : gathered) {
                // Counted once: the item leaves the cell now, even an obstacle's that keeps layers.
                c->gameObject()->tag = BlockMap::kTagUntagged;
                if (target) {
                    // The counter is held by reference because it may be destroyed during the
                    // flight; PlayAfterCollectingAnim then receives null and returns.
                    engine::Ref<engine::GameObject> to(target);
                    *flying_ = true;
                    std::weak_ptr<bool> flying = flying_;
                    links_.Effects().FlyCollectedItem(c->gameObject()->transform().position(),
                                                      target->transform().position(), [sounds, to, flying] {
                                                          if (auto f = flying.lock()) *f = false;
                                                          sounds->PlayInCollectFlower();
                                                          PlayAfterCollectingAnim(to.Get());
                                                      });
                }
            }
            // Progress is added at once, outside the flight, so the count is right even with no
            // counter to fly to.
            AddProgressCount(int(gathered.size()));
            break;
        }
        case DataConfig::Id_ClearMode: {
            BlockContainer* piece = movingContainer.Get();
            // Placed blocks must be cleared as well, so they raise the target. From 30 filled
            // cells, a four-block piece that completes one line moves the round from 0/30 to 9/34.
            // Without a moving piece the target stays as it is.
            AddTargetCount(piece ? int(piece->blocks.size()) : 0);
            AddProgressCount(LastClear().lines * 9);
            break;
        }
        default:
            break;
    }
}

void GameChallenge::PlayAfterCollectingAnim(engine::GameObject* target) {
    if (!target) return;
    // Items can arrive close together. Stopping the running punch and restoring scale 1 makes each
    // new punch start from the normal size instead of an enlarged one.
    engine::Tween::KillTweensOf(target);
    target->transform().localScale = {1, 1, 1};
    engine::Ref<engine::GameObject> ref(target);
    // The object is looked up again when the punch completes, since it may have been destroyed in
    // those 0.2 seconds.
    engine::Tween::PunchScale(target, {0.6f, 0.6f, 0.6f}, 0.2f, 10, 1).OnComplete([ref] {
        if (engine::GameObject* t = ref.Get()) t->transform().localScale = {1, 1, 1};
    });
}

bool GameChallenge::UsesProps() const { return modeId == DataConfig::Id_ScoreMode; }

// Outside the score mode the base is not even asked, so an emptied tray stays empty and only the
// level's pieces are played.
bool GameChallenge::CanSpawnNewContainers(std::vector<BlockContainer*>& list) {
    return modeId == DataConfig::Id_ScoreMode && GameLevelLogic::CanSpawnNewContainers(list);
}

void GameChallenge::SpawnContainers(int) { GameLevelLogic::SpawnContainers(kSpawnPlan); }

// Decides whether the round has just ended and sets isWin. The target is tested before the lack of
// space, so a last move that reaches the target and also leaves no room is a win.
bool GameChallenge::CheckGameOver() {
    if (endingStarted_) return false;
    // The larger number counts, because the progress shown can be behind the score: with 480 shown
    // and a score of 505, the round is won against 500.
    const int progress = modeId == DataConfig::Id_ScoreMode ? std::max(progressCount(), GetCurrentScore()) : progressCount();
    // Without the check for a positive target, a round with nothing to reach would be won at 0 of
    // 0.
    if (targetCount() > 0 && progress >= targetCount()) {
        SetProgressCount(progress);
        isWin = true;
        gameState = GameState::none;
        return true;
    }
    // No space ends the round, also one with nothing to reach (a level without items); only the
    // obstacle mode, which no screen offers, has no end.
    if (gameState == GameState::complete && modeId != DataConfig::Id_ObstacleMode) {
        isWin = false;
        gameState = GameState::none;
        return true;
    }
    return false;
}

void GameChallenge::SaveData() {
    // The flag is set before any work, so a second call neither reports the round again nor pays
    // twice. LoadGame clears it for the next round.
    if (saved_) return;
    saved_ = true;
    if (!isWin) {
        links_.Reports().FailDailyLevel();
        return;
    }
    gameState = GameState::complete;
    links_.Reports().FinishDailyLevel();
    PlayerManager& pm = PlayerManager::Instance();
    // A past day's win is recorded under that day and does not mark today's task.
    if (date >= TimerUtils::Now().Date().Date()) pm.FinishDailyTask();
    // The win is recorded before the finish count is read, so the reward is chosen with this win
    // included.
    pm.CompleteDailyLevel(date.Year(), date.Month(), date.Day(), modeId, levelIndex_);
    const int times = pm.GetDailyModeFinishTimes(date.Year(), date.Month(), date.Day(), modeId);
    // If there is no reward for this count, reward_ keeps the empty value LoadGame gave it.
    if (auto r = RewardManager::Instance().GetDailyLevelReward(modeId, times)) reward_ = *r;
}

engine::Routine GameChallenge::DoInGameOver() {
    // Set before SaveData, which puts a won round into the complete state. CheckGameOver would
    // otherwise read that state as a board without space and could end the round again.
    endingStarted_ = true;
    // Recorded and paid before anything waits: a round killed now has lost nothing.
    SaveData();
    // The dialog opens after half a second, or after about two at most when items are still
    // flying: 0.5 plus up to 1.5.
    co_await engine::WaitSeconds(kResultDelay);
    // The last items reach their counter before the result covers the board.
    for (float waited = 0; *flying_ && waited < kMaxFlightWait; waited += engine::Time::deltaTime())
        co_await engine::NextFrame();
    links_.Dialogs().ShowUITipWin(modeId, progressCount(), targetCount(), isWin, isWin ? reward_ : DataReward(),
                                         nullptr);
}

void GameChallenge::Update() {
    GameLevelLogic::Update();
    // Runs after the base update, so the check sees the state this frame has produced.
    if (endCheck) endCheck();
    DelLevelLogic.Invoke();
}

void GameChallenge::QuitGame() {
    SetCount(0, 0);
    // LoadGame does not set the mode again, so a round that has quit cannot simply be loaded once
    // more.
    modeId = -1;
    endCheck = nullptr;
    GameLevelLogic::QuitGame();
}

void GameChallenge::UpdateProgressText(engine::Text* textUI) { UpdateProgressText(textUI, progressCount()); }

// Takes the number separately so that a score still counting up can be shown; 120 against a target
// of 500 reads "120/500".
void GameChallenge::UpdateProgressText(engine::Text* textUI, int num) {
    if (textUI) textUI->text = std::to_string(num) + "/" + std::to_string(targetCount());
}
