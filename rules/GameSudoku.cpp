#include "rules/GameSudoku.h"

#include <algorithm>
#include <optional>
#include <string>

#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "levels/LevelManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "progress/DataLevelSudokuInfo.h"
#include "progress/PlayerManager.h"
#include "progress/RewardManager.h"
#include "rules/BlockContainerSpawnManager.h"
#include "rules/RoundDialogs.h"
#include "rules/RoundEffects.h"
#include "rules/RoundScreen.h"
#include "rules/RoundSounds.h"
#include "ui/UISpritePool.h"
#include "services/ServiceHub.h"

GameSudoku::GameSudoku(const RoundConnections& connections)
    : GameLevelLogic(connections), animator(connections.animator) {
    InitMainMapData(connections.board);
}

GameSudoku::~GameSudoku() = default;

// ------------------------------------------------------------------ starting

void GameSudoku::NewGame() {
    InitGame();
    if (SaveBox* slot = extraArea.Get()) slot->Init();
    links_.Reports().StartClassicLevel();
    PlayerManager& pm = PlayerManager::Instance();
    const DataLevelSudokuInfo& record = pm.NewSudokuLevel();
    endingStarted_ = newBestAnnounced_ = resumed_ = false;
    gameState = GameState::start;
    gameMode = GameMode::Classic;
    gameScore->SetCurrentScore(record.score);
    SetProgressCount(record.score);
    hasNewRecord = record.hasBreakingRecord;
    if (MainMap* map = mainMap.Get()) LevelManager::DictionaryReader(*map, record.mapInfo.mapMatrix, false);
    else engine::Log::Error("GameSudoku: a new game without a board");
    BlockContainerSpawnManager::Instance().NewContainerWeight();
    SpawnContainers(1);
    pm.AddSudokuLevelPlayTimes();
}

void GameSudoku::LoadGame() {
    PlayerManager& pm = PlayerManager::Instance();
    // An unreadable record was already kept aside by the store; there is nothing to continue.
    std::optional<DataLevelSudokuInfo> record = pm.LoadHistroySudokuLevel();
    std::string why;
    if (!record) why = "there is no saved game";
    else if (record->gameState == GameState::complete) why = "the saved game has already ended";
    else if (!mainMap) why = "there is no board";
    if (!why.empty()) {
        engine::Log::Error("GameSudoku: cannot continue (" + why + "); a new game starts");
        NewGame();
        return;
    }
    InitGame();
    if (SaveBox* slot = extraArea.Get()) slot->Init();
    endingStarted_ = newBestAnnounced_ = false;
    resumed_ = true;
    gameState = GameState::start;
    gameMode = GameMode::Classic;
    gameScore->SetCurrentScore(record->score);
    SetProgressCount(record->score);
    hasNewRecord = record->hasBreakingRecord || pm.IsBreakedRecord();
    RestoreRound(*record);
    if (MainMap* map = mainMap.Get(); map && containerManager) {
        auto& tray = containerManager->GetExistContainers();
        map->CheckAllContainersCanMatch(tray);
        CheckIsNoSpace(tray);  // a saved board on which nothing fits is over at once
    }
}

void GameSudoku::RestoreRound(const DataLevelSudokuInfo& record) {
    MainMap* map = mainMap.Get();
    const DataMapInfo& info = record.mapInfo;
    if (info.mapData) LevelManager::DictionaryReader(*map, *info.mapData);
    else LevelManager::DictionaryReader(*map, info.mapMatrix, false);
    BlockContainerSpawnManager::Instance().NewContainerWeight();
    if (info.containersId.empty()) {
        SpawnContainers(1);
        return;
    }
    containerManager->LoadContainers(info, spawnLocationList, extraArea.Get(), 1, GetCurrentScore());
}

// ------------------------------------------------------------------ saving

void GameSudoku::SaveGame() {
    MainMap* map = mainMap.Get();
    if (!map) {
        engine::Log::Error("GameSudoku: no board to save; the saved game is kept as it was");
        return;
    }
    // A resumed game before its first move is still the game that was left: stored as
    // `start` it would no longer be offered for continuing.
    // The refresh prop is paid at the press: the tray it deals goes into the same save.
    if (containerManager && containerManager->IsRefreshing()) containerManager->FinishRefresh();
    GameState stored = gameState;
    if (stored == GameState::start && resumed_) stored = GameState::playing;
    static const std::vector<BlockContainer*> kNoTray;
    const std::vector<BlockContainer*>& tray = containerManager ? containerManager->GetExistContainers() : kNoTray;
    PlayerManager::Instance().SaveSudokuLevelProgress(stored, GetCurrentScore(), links_.Levels().SaveMapData(*map, tray));
}

void GameSudoku::SaveData() {
    SaveGame();
    // The true score: the displayed one may still be counting up.
    const int score = GetCurrentScore();
    PlayerManager& pm = PlayerManager::Instance();
    pm.SaveScore(score);
    pm.AddUpDailyFinishTimes();
    pm.AddScoreRecord(score);
}

// ------------------------------------------------------------------ per frame and the ending

void GameSudoku::Update() {
    GameLevelLogic::Update();
    DelLevelLogic.Invoke();
}

bool GameSudoku::CheckGameOver() { return GetOverState() && !endingStarted_; }

engine::Routine GameSudoku::DoInGameOver() {
    endingStarted_ = true;
    links_.Effects().PlayNoSpaceAnim();
    co_await engine::WaitSeconds(kEndingWait);
    SaveData();
    const int trophy = RewardManager::Instance().BreakRecordWinNewTrophy();
    const bool newRecord = hasNewRecord;
    // The result screen shows a game that a kill can no longer lose.
    co_await PlayerManager::RecordsOnDisk();
    RoundDialogs* dialogs = &links_.Dialogs();
    if (Services().rating->IsShowRate()) {
        dialogs->ShowUITipRate([dialogs, trophy, newRecord](int stars) {
            Services().rating->Rate(stars, "");
            dialogs->ShowUIWin(trophy, newRecord);
        });
    } else {
        dialogs->ShowUIWin(trophy, newRecord);
    }
}

bool GameSudoku::Revive() {
    gameState = GameState::playing;
    endingStarted_ = false;
    ClearBlocksRandomlyReward();
    // Only the game and its revive flag: the score history, the best score and the finish
    // counters belong to an ending, and this game has not ended yet.
    PlayerManager::Instance().HasRevived();
    SaveGame();
    StartRoundRoutine(AfterReviveClear());
    return true;
}

engine::Routine GameSudoku::AfterReviveClear() {
    // The band is cleared by a timed step; the board the player continues on is the one
    // after it, so the fit test and the saved board wait for it.
    co_await engine::WaitUntil([this] { return RunningSequenceCount() == 0; });
    if (gameState == GameState::playing && containerManager) CheckIsNoSpace(containerManager->GetExistContainers());
    SaveGame();
}

void GameSudoku::FinishClassicLevel() {
    Analytics& analytics = links_.Reports();
    analytics.FinishClassicLevel(GetCurrentScore());
    analytics.LogBestScoreRecord(gameScore ? gameScore->GetSetionMinScore() : 0);
}

// ------------------------------------------------------------------ on the game screen

void GameSudoku::SetUpScreen() {
    if (engine::GameObject* tag = links_.bestScoreTag) tag->SetActive(hasNewRecord);
    UpdateBestScoreText(links_.bestScoreText, PlayerManager::Instance().GetPlayerBestScore());
    UpdateProgressBar(links_.progressBar, links_.progressBarWidth, true);
}

void GameSudoku::InPlayCheck() {
    RoundScreen* screen = links_.screen;
    if (screen) screen->CountUpScore();
    if (GetPuase() || !screen || !screen->CanCheck()) return;
    const bool gift = CanGetPhaseReward();
    if (gift) {
        PlayGetRewardAnim(links_.rewardIcon, links_.rewardCount);
        UpdateProgressBar(links_.progressBar, links_.progressBarWidth, false);
        screen->RefreshProps();
    }
    const bool best = IsBreakedRecord();
    if (best) {
        if (links_.Effects().IsAnimsInPlaying()) {
            // One new-best moment: a later best replaces the pending one.
            if (engine::RoutineScheduler* sched = engine::RoutineScheduler::Current(); sched && newBestRoutine_)
                sched->Stop(newBestRoutine_);
            newBestRoutine_ = StartRoundRoutine(NewBestLater());
        } else {
            ShowNewBest();
        }
    }
    screen->SetCanCheck(gift || best);
}

engine::Routine GameSudoku::NewBestLater() {
    co_await engine::WaitSeconds(kNewBestDelay);
    newBestRoutine_ = 0;
    ShowNewBest();
}

void GameSudoku::ShowNewBest() {
    PlayNewBestAnim(links_.effectParent);
    if (engine::GameObject* tag = links_.bestScoreTag) tag->SetActive(true);
    UpdateBestScoreText(links_.bestScoreText, PlayerManager::Instance().GetPlayerBestScore());
}

void GameSudoku::OnCountUpStarted() { UpdateProgressBar(links_.progressBar, links_.progressBarWidth, false); }

void GameSudoku::OnCountUpEnded(int target) {
    if (hasNewRecord) UpdateBestScoreText(links_.bestScoreText, target);
}

void GameSudoku::SaveOnLeave() {
    if (gameState == GameState::playing || (gameState == GameState::start && resumed_)) SaveGame();
}

void GameSudoku::OnPlacementScored(int points) {
    PlayerManager::Instance().AddUpTotoalScore(points, 5);
    PlayerManager::Instance().AddUpTargetScore(points);
}

// ------------------------------------------------------------------ phase rewards and new best

bool GameSudoku::CanGetPhaseReward() {
    return RewardManager::Instance().CanGetReward(PlayerManager::Instance().GetTargetScore());
}

bool GameSudoku::PlayGetRewardAnim(engine::Image* imgaeUI, engine::Text* textUI) {
    // Paid, its target taken off and the next phase checked in one step; nothing at all
    // when the phase has no gift.
    std::optional<DataReward> gift = RewardManager::Instance().HandOutPhaseReward();
    if (!gift) return false;
    if (imgaeUI) {
        if (std::optional<std::string> icon = gift->icon()) {
            imgaeUI->sprite = UISpritePool::Instance().GetSpriteByName(*icon);
            // The icon keeps the size of its place in the layout: at its natural size it would
            // cover the prop counts beside the gift box.
            if (imgaeUI->sprite) imgaeUI->preserveAspect = true;
            else engine::Log::Warning("GameSudoku: no sprite \"" + *icon + "\" for the gift");
        }
    }
    if (textUI) textUI->text = "+" + std::to_string(gift->count);
    if (engine::Animator* a = animator.Get()) a->Play(kGiftState, kGiftLayer);
    links_.Sounds().PlayInBoxOpen();
    return true;
}

void GameSudoku::UpdateProgressBar(engine::GameObject* uiProgressBar, float maxBarWidth, bool isInit) {
    if (!uiProgressBar) return;
    const float progress = RewardManager::Instance().GetProgress(PlayerManager::Instance().GetTargetScore());
    engine::Vec2 size = uiProgressBar->transform().sizeDelta;
    size.x = progress * maxBarWidth;
    engine::Tween::KillTweensOf(uiProgressBar);
    if (isInit) uiProgressBar->transform().sizeDelta = size;
    else engine::Tween::Size(uiProgressBar, size, kBarTweenTime);
}

bool GameSudoku::IsBreakedRecord() {
    PlayerManager& pm = PlayerManager::Instance();
    const bool beaten = pm.SaveScore(progressCount());
    if (!beaten || pm.GetPlayerBestScore() < kNewBestMinScore || hasNewRecord || newBestAnnounced_) return false;
    // The effect may follow a little later; a further best in between is the same moment.
    newBestAnnounced_ = true;
    return true;
}

void GameSudoku::PlayNewBestAnim(engine::GameObject* parent) {
    PlayerManager::Instance().BrokeNewRecord();
    links_.Effects().PlayNewBestAnim(parent);
    hasNewRecord = true;
}

bool GameSudoku::IsAnimsInPlaying() {
    if (links_.Effects().IsAnimsInPlaying()) return true;
    engine::Animator* a = animator.Get();
    return a && a->IsInState(kGiftState, kGiftLayer);
}

void GameSudoku::UpdateBestScoreText(engine::Text* textUI, int socre) {
    if (textUI) textUI->text = std::to_string(socre);
}
