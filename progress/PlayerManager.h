#pragma once
// The single owner of the player's saved progress. Init() loads every record (or makes the
// new-player one); each changing operation writes the record it changed through at once.
// Nothing is saved at exit. Day-bound records (period bests, the daily task) follow the clock:
// they move to the new day before they are changed or shown, also when the date changes while
// the game runs.
#include <optional>
#include <string>
#include <vector>

#include "levels/DataMapInfo.h"
#include "platform/engine/Routine.h"
#include "progress/DataChallengeMonthlyRecord.h"
#include "progress/DataDailyTaskInfo.h"
#include "progress/DataGuidenceInfo.h"
#include "progress/DataJigsawLevel.h"
#include "progress/DataLevelSudokuInfo.h"
#include "progress/DataPlayerDailyInfo.h"
#include "progress/DataPlayerInfo.h"
#include "progress/DataPlayerProps.h"
#include "progress/DataPlayerRank.h"
#include "progress/DataPlayerRewardInfo.h"
#include "progress/DataPlayerScoreRecord.h"
#include "progress/DataReward.h"
#include "progress/JigsawLevelTable.h"
#include "rules/GameState.h"

class PlayerManager {
public:
    static PlayerManager& Instance();
    // Tests make their own managers; the game uses Instance().
    PlayerManager() = default;

    DataPlayerInfo playerInfo;
    DataLevelSudokuInfo sudokuLevelInfo;
    DataPlayerDailyInfo playerDailyInfo;
    DataDailyTaskInfo dailyTaskInfo;
    DataGuidenceInfo guidenceInfo;
    DataPlayerRank playerRank;
    DataPlayerProps playerProps;
    DataPlayerRewardInfo playerRewardInfo;
    DataPlayerScoreRecord playerScoreRecord;
    DataChallengeMonthlyRecord playerChallengeMonthlyRecord;
    DataJigsawLevel jigsawLevelData;
    // Best score needed for each trophy rank (index 0 to 8); not stored.
    std::vector<int> mTrophyRankScoreList;

    // Where Init reads the jigsaw level table; none (the default) keeps the stored copy.
    // Not owned.
    void SetJigsawLevelTable(JigsawLevelTable* table) { jigsawLevelTable_ = table; }

    // --- start-up
    void Init();
    // Completes once every record saved so far is on disk (or its write has failed, which is
    // logged). In a window it waits for the background writer's acknowledgement over frames,
    // giving up after kRecordsOnDiskWait seconds; a fixed-step run waits within the frame, so
    // the same input still gives the same frames.
    static engine::Routine RecordsOnDisk();
    static constexpr double kRecordsOnDiskWait = 5.0;
    bool IsLoaded() const { return loaded_; }
    // All eleven records.
    void Save();
    void SavePlayerInfo();
    void SaveDailyInfo();
    void SaveDailyTaskInfo();
    void SaveGuidenceInfo();
    void SaveSudokuLevelInfo();
    void SavePropInfo();
    void SavePlayerRank();
    void SavePlayerRewardInfo();
    void SaveDataPlayerScoreRcord();
    void SaveDataPlayerYearlyChallengeRecord();
    void SaveDataJigsawLevel();

    // Moves the period bests and the daily task to today when the date has changed.
    void RefreshDay();

    // --- first play and guidance
    bool IsFirstPlay() const;
    int GetTotalLevelPlayTimes() const;
    void FinishGuidence();

    // --- best score and score history
    // Raises the period bests; true (and the best stored) when the score beats the best.
    bool SaveScore(int score);
    void SavePlayerBestScore(int score);
    int GetPlayerBestScore() const { return playerInfo.bestScoreEver; }
    const DataPlayerScoreRecord& GetPalyerRecord();
    void AddScoreRecord(int score);
    int GetAvgScore() const;
    bool HasTenRecords() const { return playerInfo.scoreRecords.size() > 9; }

    // --- the saved classic game
    DataLevelSudokuInfo& NewSudokuLevel();
    std::optional<DataLevelSudokuInfo> LoadHistroySudokuLevel() const;
    // The round's state, true score and captured board and tray.
    void SaveSudokuLevelProgress(GameState gameState, int score, DataMapInfo mapInfo);
    void HasRevived();
    bool IsRevivedInCurrentLevel() const { return sudokuLevelInfo.hasRevived; }
    void BrokeNewRecord();
    bool IsBreakedRecord() const { return sudokuLevelInfo.hasBreakingRecord; }
    void AddSudokuLevelPlayTimes();
    void AddUpDailyFinishTimes();

    // --- coins and props
    void AddPlayerCoins(int count);
    void UsePlayerCoins(int count);
    int GetPlayerCoins();
    int GetProp(int type) const;
    bool CanUseProp(int type, int use) const { return GetProp(type) >= use; }
    void SetProp(int type, int count);
    // Stocks and coins are held to 0 to counter::kMax, whatever is added or taken.
    void AddProp(int type, int count);
    void UseProp(int type, int count);
    void AddReward(const DataReward& reward, bool save);

    // --- phase rewards
    void AddUpTotoalScore(int score, int maxPhase);
    void AddUpTargetScore(int score);
    void MinusTargetScore(int score);
    void SetRewardPhase(int phase);
    int GetRewardScoreInToal() const { return playerRewardInfo.scoreInTotal; }
    int GetTargetScore() const { return playerRewardInfo.targetScore; }

    // --- trophies
    void SetPlayerScoreRank(int rank);
    std::string GetRankTrophyName(int trophyId) const;
    // True the first time a year and month is asked for (and then recorded).
    bool HasFinishedMonthlyChallenge(int yearIndex, int monthIndex);
    // Adds the month to the year's monthly trophies; other years stay.
    void AddTrophy(int key, int id);
    // The year's monthly trophies; empty (and nothing changed) for a year without any.
    std::vector<int> GetTrophyList(int key) const;

    // --- daily challenges (by full date: the same day of another year is another day)
    int GetLevelIndexOffset() const { return playerDailyInfo.levelIndexOffset; }
    void CompleteDailyLevel(int yearKey, int monthKey, int dayKey, int modeId, int levelIndex);
    std::optional<DataDailyInfo> GetDailyModeInfo(int yearKey, int monthKey, int dayKey, int modeId) const;
    int GetDailyModeFinishTimes(int yearKey, int monthKey, int dayKey, int modeId) const;
    int GetDailyCompletedCount(int yearKey, int monthKey, int dayKey) const;
    // Modes won on days 1 to dayKey of the month.
    int GetMonthlyCompletedCount(int yearKey, int monthKey, int dayKey) const;

    // --- daily task
    const DataDailyTaskInfo& GetDailyTaskInfo();
    void FinishDailyTask();
    void SetTipDailyTaskHasShow(bool hasShown);

    // --- jigsaw
    bool IsJigsawLevelFinished(int levelId) const { return jigsawLevelData.IsLevelFinished(levelId); }
    int GetLevelFileId(int index) const { return jigsawLevelData.GetLevelFileId(index); }
    int GetReachLevelId() const { return jigsawLevelData.currentLevel; }
    DateTime GetLevelFinishDate(int id) const { return jigsawLevelData.GetLevelFinishDate(id); }
    const std::vector<DataJigaswLevelIDIndex>& GetLevelFileIdIndex() const {
        return jigsawLevelData.LevelFileIdIndexList;
    }
    bool FinishJigsawLevel(int id, const DateTime& date);
    void OpenNextLevel(int lastLevelId);

private:
    static DateTime Today();
    // False (with an error) before Init, so that defaults never overwrite unread records.
    bool CanSave(const char* key) const;
    bool RefreshScoreRecord(const DateTime& today);
    bool RefreshDailyTask(const DateTime& today);

    JigsawLevelTable* jigsawLevelTable_ = nullptr;
    bool loaded_ = false;
};
