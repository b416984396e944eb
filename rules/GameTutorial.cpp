/*
 * Plays the tutorial one step at a time: LoadLevel clears away the previous step, then deals a
 * prepared board and a single piece. CheckDropClearsBoard must run before a drop is resolved,
 * because it turns the drop down by withdrawing the piece's match. After a match, control passes
 * to the guide, and each call to it is skipped when there is none.
 */
#include "rules/GameTutorial.h"

#include <string>

#include "board/BlockContainer.h"
#include "board/MainMap.h"
#include "levels/LevelManager.h"
#include "platform/engine/Log.h"
#include "progress/DataConfig.h"
#include "rules/TutorialGuide.h"

GameTutorial::GameTutorial(const RoundConnections& connections, TutorialGuide* g)
    : GameLevelLogic(connections), guide(g) {
    mainMap = connections.board;
    InitGame();
    InitMainMapData(connections.board);
    SetGameMode(GameMode::Tutorial);
    gameState = GameState::start;
}

DataMapInfo GameTutorial::StepRecord(const DataLevelInfo& level) {
    DataMapInfo record;
    // With no piece line containersId stays empty, which LoadLevel tests before dealing.
    record.mapMatrix = level.dataMap.mapInfo;
    // Pieces are keyed in file order; the first line is the step's piece.
    if (!level.containerInfos.empty()) record.containersId.push_back(level.containerInfos.begin()->second.styleId);
    return record;
}

void GameTutorial::LoadLevel(int index) {
    MainMap* map = mainMap.Get();
    if (!map || !containerManager) {
        engine::Log::Error("GameTutorial: step " + std::to_string(index) + " asked for after the round ended");
        return;
    }
    const std::string resource = std::string(DataConfig::Res_TutorialLevelPath) + std::to_string(index + 1);
    DataLevelInfo level = configOperator.LoadLevelText(DataConfig::Res_TutorialLevelPath, index + 1);
    DataMapInfo record = StepRecord(level);
    // A step replaces the board and the piece of the one before.
    if (BlockContainer* held = movingContainer.Get()) CancelTouch(held);
    containerManager->ResetContainerList();
    map->StopHighLight();
    // Both results belong to the previous step's board, so they are emptied before the new one is
    // read.
    dragLines_ = {};
    lastClear_ = {};
    LevelManager::DictionaryReader(*map, record.mapMatrix, false);
    // The new board is already in place here, so such a step shows its board without a piece.
    if (record.containersId.empty()) {
        engine::Log::Error("GameTutorial: " + resource + " has no piece line; the step deals nothing");
        return;
    }
    containerManager->LoadContainers(record, spawnLocationList, extraArea.Get(), BlockContainerManager::kNoFallback);
}

engine::Routine GameTutorial::DoInGameOver() {
    // The co_await is what makes this body a coroutine.
    co_await engine::NextFrame();
}

void GameTutorial::MatchLogic() {
    GameLevelLogic::MatchLogic();
    if (guide) guide->CloseLoopAnim();
}

void GameTutorial::NextRound() {
    if (guide) guide->ShowNextTutorial(kNextStepDelay);
}

bool GameTutorial::ClearsEnough(const MainMap::CompletedLines& lines, const MainMap& map) {
    size_t inLines = 0;
    for (const MainMap::CellList& list : lines.lists) inLines += list.size();
    // One completed line of 9 cells passes with 9 filled cells on the board and fails with 10.
    return inLines >= map.GetFilledMapBlocks().size();
}

void GameTutorial::CheckDropClearsBoard() {
    BlockContainer* piece = movingContainer.Get();
    MainMap* map = mainMap.Get();
    if (!piece || !map || !piece->isMatch || ClearsEnough(DragLines(), *map)) return;
    // The highlight and drag lines go together with the match, so nothing still points to a clear
    // that will not happen.
    piece->isMatch = false;
    map->StopHighLight();
    dragLines_ = {};
    piece->HideShadowImage();
}
