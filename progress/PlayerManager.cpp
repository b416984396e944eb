/*
 * Holds the player's records in memory and writes them to the preference store as they change.
 * Init has to run first: it loads each record or gives it defaults, and until then CanSave refuses
 * every write. After that, an operation changes its record and saves it straight away. Operations
 * tied to the current day call RefreshDay before they read or change anything, so that values from
 * an earlier day are cleared first. A jigsaw table reader has to be in place before Init, which is
 * where the table is read.
 */
#include "progress/PlayerManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Time.h"
#include "progress/DataConfig.h"
#include "progress/DataSaveHelper.h"
#include "services/Counter.h"
#include "services/TimerUtils.h"

namespace {

constexpr int kPropRotate = 1;
constexpr int kPropRefresh = 2;
// Codes up to and including this one are paid as coins; the amount comes from the reward's count,
// not from the code.
constexpr int kRewardCoinsUpTo = 10000;
constexpr int kRewardRotate = 10101;
constexpr int kRewardRefresh = 10102;

// The result is also empty when the stored text was refused, so Init handles an unreadable record
// like a missing one.
template <class T>
std::optional<T> LoadRecord(const char* key) {
    return DataSaveHelper::Load<T>(key);
}

}  // namespace

// The manager is built on the first call and shared by all later ones.
PlayerManager& PlayerManager::Instance() {
    static PlayerManager manager;
    return manager;
}

// The time of day is dropped, so two calls on the same day compare equal.
DateTime PlayerManager::Today() { return TimerUtils::Now().Date(); }

// Before Init the members hold only their initial values, and writing them would replace the
// player's stored records.
bool PlayerManager::CanSave(const char* key) const {
    if (loaded_) return true;
    engine::Log::Error(std::string("PlayerManager: not saving \"") + key + "\" before the records are loaded");
    return false;
}

// ---------------------------------------------------------------- start-up

engine::Routine PlayerManager::RecordsOnDisk() {
    // The ticket is taken once and the same value is tested throughout the wait.
    const std::uint64_t saved = engine::PrefsStore::WriteTicket();
    if (engine::PrefsStore::IsWritten(saved)) co_return;
    // Outside a real-time loop this blocks until the writes are done, and the time limit below
    // does not apply.
    if (!engine::Time::realTimeLoop()) {
        engine::PrefsStore::WaitForWrites();
        co_return;
    }
    const double giveUp = engine::Time::realtimeSinceStartup() + kRecordsOnDiskWait;
    // The wait ends either when the ticket is written or when time runs out, so the state is
    // tested again afterwards to tell which it was.
    co_await engine::WaitUntil([saved, giveUp] {
        return engine::PrefsStore::IsWritten(saved) || engine::Time::realtimeSinceStartup() > giveUp;
    });
    if (!engine::PrefsStore::IsWritten(saved))
        engine::Log::Warning("PlayerManager: the records are still being written after " +
                             std::to_string(static_cast<int>(kRecordsOnDiskWait)) + " s; going on");
}

// Each record is loaded on its own, so a missing one takes its defaults without touching the
// others. The jigsaw record comes last because its branch also does the collected save.
void PlayerManager::Init() {
    const DateTime today = Today();
    // Nine ascending thresholds, so ranks run from 0 to 8; DataPlayerInfo::kMaxTrophyRank has to
    // match the last index.
    mTrophyRankScoreList = {0, 500, 1000, 2500, 4000, 6000, 8000, 10000, 12000};
    // Save writes all the records, including those not loaded yet, so calling it midway would
    // overwrite stored data. The flag puts it off until everything is loaded.
    bool saveDue = false;
    // Saves made while loading go through the usual operations.
    loaded_ = true;

    if (auto info = LoadRecord<DataPlayerInfo>(DataConfig::Prefs_PlayerInfo)) {
        playerInfo = std::move(*info);
        if (playerInfo.mTrophyToScoreRank == 0) {
            // Searching from the top finds the highest rank reached: a best of 3000 passes over
            // 4000 and stops at 2500, rank 3. The first threshold is 0, so a best of 0 or more
            // always finds a rank.
            for (int i = static_cast<int>(mTrophyRankScoreList.size()) - 1; i >= 0; --i) {
                if (mTrophyRankScoreList[static_cast<size_t>(i)] <= playerInfo.bestScoreEver) {
                    playerInfo.mTrophyToScoreRank = i;
                    SavePlayerInfo();
                    break;
                }
            }
        }
    } else {
        playerInfo = DataPlayerInfo::Default();
        saveDue = true;
    }

    if (auto sudoku = LoadRecord<DataLevelSudokuInfo>(DataConfig::Prefs_SudokuLevel)) {
        sudokuLevelInfo = std::move(*sudoku);
    } else {
        sudokuLevelInfo = DataLevelSudokuInfo::Default();
        saveDue = true;
    }

    if (auto daily = LoadRecord<DataPlayerDailyInfo>(DataConfig::Prefs_DailyLevelInfo)) {
        playerDailyInfo = std::move(*daily);
        // Only this record is written, and only when an entry was given its year.
        if (playerDailyInfo.SettleEntryYears(today)) SaveDailyInfo();
    } else {
        playerDailyInfo = DataPlayerDailyInfo::Default();
        saveDue = true;
    }

    auto task = LoadRecord<DataDailyTaskInfo>(DataConfig::Prefs_DailyTaskInfo);
    // A task from another day is replaced just like a missing one.
    if (task && task->IsFor(today)) {
        dailyTaskInfo = std::move(*task);
        if (dailyTaskInfo.taskDate.IsZero()) {
            dailyTaskInfo.taskDate = today;  // an older save: give it its date
            SaveDailyTaskInfo();
        }
    } else {
        dailyTaskInfo = DataDailyTaskInfo::ForDay(today);
        saveDue = true;
    }
    // Until the task is finished, each start clears the shown flag, so having shown the tip is
    // remembered across starts only for a finished task.
    if (!dailyTaskInfo.finishDailyTask) {
        dailyTaskInfo.hasShown = false;
        SaveDailyTaskInfo();
    }

    if (auto g = LoadRecord<DataGuidenceInfo>(DataConfig::Prefs_GuidenceInfo)) {
        guidenceInfo = *g;
    } else {
        guidenceInfo = DataGuidenceInfo::Default();
        saveDue = true;
    }
    if (auto r = LoadRecord<DataPlayerRank>(DataConfig::Prefs_PlayerRank)) {
        playerRank = *r;
    } else {
        playerRank = DataPlayerRank::Default();
        saveDue = true;
    }
    if (auto p = LoadRecord<DataPlayerProps>(DataConfig::Prefs_PropInfo)) {
        playerProps = *p;
    } else {
        playerProps = DataPlayerProps::Default();
        saveDue = true;
    }
    if (auto rw = LoadRecord<DataPlayerRewardInfo>(DataConfig::Prefs_PlayerRewardInfo)) {
        playerRewardInfo = *rw;
    } else {
        playerRewardInfo = DataPlayerRewardInfo::Default();
        saveDue = true;
    }

    if (auto score = LoadRecord<DataPlayerScoreRecord>(DataConfig::Prefs_ScoreRecord)) {
        playerScoreRecord = std::move(*score);
        // Bests of periods that ended since the last run are cleared here, before anything can
        // read them.
        if (playerScoreRecord.RefreshRecord(today)) SaveDataPlayerScoreRcord();
    } else {
        playerScoreRecord = DataPlayerScoreRecord::Default(today);
        saveDue = true;
    }

    if (auto monthly = LoadRecord<DataChallengeMonthlyRecord>(DataConfig::Prefs_MonthlyChallengeRecord)) {
        playerChallengeMonthlyRecord = std::move(*monthly);
    } else {
        playerChallengeMonthlyRecord = DataChallengeMonthlyRecord{};
        saveDue = true;
    }

    // Stays empty when no reader is installed or the table could not be read; the stored copy is
    // then kept.
    std::optional<std::vector<DataJigaswLevelIDIndex>> table;
    if (jigsawLevelTable_) table = jigsawLevelTable_->GetLevelIdIndexInFile();
    if (auto jigsaw = LoadRecord<DataJigsawLevel>(DataConfig::Prefs_JigsawLevelData)) {
        jigsawLevelData = std::move(*jigsaw);
        bool opened = false;
        // A longer table can unlock progress for a player who had solved everything. With 10 rows
        // and level 10 solved, OpenNextLevel had nowhere to go; once the table has 20 rows, level
        // 11 opens here.
        if (jigsawLevelData.UpdateLevelIdIndex(table)) {
            const int current = jigsawLevelData.currentLevel;
            // The same limit as in OpenNextLevel, so `opened` is set only when the level really
            // moves on.
            if (current < static_cast<int>(jigsawLevelData.LevelFileIdIndexList.size()) &&
                jigsawLevelData.IsLevelFinished(current)) {
                OpenNextLevel(current);
                opened = true;
            }
        }
        if (opened || saveDue) Save();
    } else {
        jigsawLevelData = DataJigsawLevel::Default();
        jigsawLevelData.UpdateLevelIdIndex(table);
        // This save covers whatever set saveDue earlier, so the flag needs no test in this branch.
        Save();
    }
}

// Writes each record under its own key. A new record needs a call here, a save method from the
// macro below and a load in Init.
void PlayerManager::Save() {
    SavePlayerInfo();
    SaveDailyInfo();
    SaveDailyTaskInfo();
    SaveGuidenceInfo();
    SaveSudokuLevelInfo();
    SavePropInfo();
    SavePlayerRank();
    SavePlayerRewardInfo();
    SaveDataPlayerScoreRcord();
    SaveDataPlayerYearlyChallengeRecord();
    SaveDataJigsawLevel();
}

// Defines one save method per record, so that each has the same CanSave guard before it writes.
#define NF_SAVE_RECORD(Name, key, field) \
    void PlayerManager::Name() {         \
        if (!CanSave(key)) return;       \
        DataSaveHelper::Save(key, field); \
    }

NF_SAVE_RECORD(SavePlayerInfo, DataConfig::Prefs_PlayerInfo, playerInfo)
NF_SAVE_RECORD(SaveDailyInfo, DataConfig::Prefs_DailyLevelInfo, playerDailyInfo)
NF_SAVE_RECORD(SaveDailyTaskInfo, DataConfig::Prefs_DailyTaskInfo, dailyTaskInfo)
NF_SAVE_RECORD(SaveGuidenceInfo, DataConfig::Prefs_GuidenceInfo, guidenceInfo)
NF_SAVE_RECORD(SaveSudokuLevelInfo, DataConfig::Prefs_SudokuLevel, sudokuLevelInfo)
NF_SAVE_RECORD(SavePropInfo, DataConfig::Prefs_PropInfo, playerProps)
NF_SAVE_RECORD(SavePlayerRank, DataConfig::Prefs_PlayerRank, playerRank)
NF_SAVE_RECORD(SavePlayerRewardInfo, DataConfig::Prefs_PlayerRewardInfo, playerRewardInfo)
NF_SAVE_RECORD(SaveDataPlayerScoreRcord, DataConfig::Prefs_ScoreRecord, playerScoreRecord)
NF_SAVE_RECORD(SaveDataPlayerYearlyChallengeRecord, DataConfig::Prefs_MonthlyChallengeRecord,
               playerChallengeMonthlyRecord)
NF_SAVE_RECORD(SaveDataJigsawLevel, DataConfig::Prefs_JigsawLevelData, jigsawLevelData)

#undef NF_SAVE_RECORD

// ---------------------------------------------------------------- the day

bool PlayerManager::RefreshScoreRecord(const DateTime& today) {
    // Saves only when something changed, so repeated calls on the same day cost no write.
    if (!playerScoreRecord.RefreshRecord(today)) return false;
    SaveDataPlayerScoreRcord();
    return true;
}

bool PlayerManager::RefreshDailyTask(const DateTime& today) {
    if (dailyTaskInfo.IsFor(today)) return false;
    // The whole task is replaced, so the previous day's finish count and flags do not carry over.
    dailyTaskInfo = DataDailyTaskInfo::ForDay(today);
    SaveDailyTaskInfo();
    return true;
}

void PlayerManager::RefreshDay() {
    if (!loaded_) return;
    // The date is read once, so both records settle on the same day even when midnight passes in
    // between.
    const DateTime today = Today();
    RefreshScoreRecord(today);
    RefreshDailyTask(today);
}

// ---------------------------------------------------------------- first play

bool PlayerManager::IsFirstPlay() const { return guidenceInfo.greenHands && GetTotalLevelPlayTimes() <= 0; }

int PlayerManager::GetTotalLevelPlayTimes() const { return playerInfo.startTimes + playerInfo.dailyStartTimes; }

void PlayerManager::FinishGuidence() {
    // IsFirstPlay is false from here on, even if no game has been started yet.
    guidenceInfo.greenHands = false;
    SaveGuidenceInfo();
}

// ---------------------------------------------------------------- scores

bool PlayerManager::SaveScore(int score) {
    // Without this, a score made after midnight would meet yesterday's bests: with 900 from
    // yesterday, today's 400 would be lost instead of becoming the day's best.
    RefreshDay();
    playerScoreRecord.RaiseBests(score);
    SaveDataPlayerScoreRcord();
    // Equalling the best is not a record; the result is true only for a strictly higher score.
    if (score > playerInfo.bestScoreEver) {
        SavePlayerBestScore(score);
        return true;
    }
    return false;
}

// Stores the score without comparing it, so it can also lower the best; the comparison is made in
// SaveScore.
void PlayerManager::SavePlayerBestScore(int score) {
    playerInfo.bestScoreEver = counter::Clamp(score);
    SavePlayerInfo();
}

// Returns the live record, so a caller that keeps the reference sees later changes.
const DataPlayerScoreRecord& PlayerManager::GetPalyerRecord() {
    RefreshDay();
    return playerScoreRecord;
}

void PlayerManager::AddScoreRecord(int score) {
    playerInfo.AddScoreRecord(score);
    SavePlayerInfo();
}

int PlayerManager::GetAvgScore() const {
    const auto& scores = playerInfo.scoreRecords;
    if (scores.empty()) return 0;
    // The sum is 64-bit so that large scores cannot overflow it. The division drops the fraction:
    // 10, 20 and 25 give 55 / 3 = 18.
    std::int64_t sum = 0;
    for (int s : scores) sum += s;
    return static_cast<int>(sum / static_cast<std::int64_t>(scores.size()));
}

// ---------------------------------------------------------------- classic game

DataLevelSudokuInfo& PlayerManager::NewSudokuLevel() {
    // The fresh game replaces the stored one at once, so anything needed from the old game has to
    // be read beforehand.
    sudokuLevelInfo = DataLevelSudokuInfo::Default();
    SaveSudokuLevelInfo();
    return sudokuLevelInfo;
}

// Reads the store again instead of the member, and leaves the game in memory as it is. Empty when
// nothing is stored or the stored game fails its check.
std::optional<DataLevelSudokuInfo> PlayerManager::LoadHistroySudokuLevel() const {
    return LoadRecord<DataLevelSudokuInfo>(DataConfig::Prefs_SudokuLevel);
}

// Replaces only the state, score and board; the revive and record flags keep their values until
// NewSudokuLevel resets them.
void PlayerManager::SaveSudokuLevelProgress(GameState gameState, int score, DataMapInfo mapInfo) {
    sudokuLevelInfo.gameState = gameState;
    sudokuLevelInfo.score = counter::Clamp(score);
    sudokuLevelInfo.mapInfo = std::move(mapInfo);
    SaveSudokuLevelInfo();
}

void PlayerManager::HasRevived() {
    sudokuLevelInfo.hasRevived = true;
    SaveSudokuLevelInfo();
}

void PlayerManager::BrokeNewRecord() {
    sudokuLevelInfo.hasBreakingRecord = true;
    SaveSudokuLevelInfo();
}

void PlayerManager::AddSudokuLevelPlayTimes() {
    playerInfo.startTimes = counter::Add(playerInfo.startTimes, 1);
    SavePlayerInfo();
}

void PlayerManager::AddUpDailyFinishTimes() {
    // A game finished after midnight has to count towards the new day's task.
    RefreshDay();
    dailyTaskInfo.sudokuFinishTimes = counter::Add(dailyTaskInfo.sudokuFinishTimes, 1);
    SaveDailyTaskInfo();
}

// ---------------------------------------------------------------- coins and props

void PlayerManager::AddPlayerCoins(int count) {
    playerInfo.coins = counter::Add(playerInfo.coins, count);
    SavePlayerInfo();
}

void PlayerManager::UsePlayerCoins(int count) {
    // INT_MIN has no positive counterpart in an int and negating it would be undefined, so INT_MAX
    // stands in. An ordinary count of 30 adds -30.
    playerInfo.coins = counter::Add(playerInfo.coins, count == INT_MIN ? INT_MAX : -count);
    SavePlayerInfo();
}

int PlayerManager::GetPlayerCoins() {
    // A negative balance is corrected in the record and saved, not just hidden from the caller,
    // which is why this getter is not const.
    if (playerInfo.coins < 0) {
        playerInfo.coins = 0;
        SavePlayerInfo();
    }
    return playerInfo.coins;
}

// An unknown type has a stock of 0.
int PlayerManager::GetProp(int type) const {
    if (type == kPropRotate) return playerProps.rotate;
    if (type == kPropRefresh) return playerProps.refresh;
    return 0;
}

void PlayerManager::AddProp(int type, int count) { SetProp(type, counter::Add(GetProp(type), count)); }

void PlayerManager::UseProp(int type, int count) {
    SetProp(type, counter::Add(GetProp(type), count == INT_MIN ? INT_MAX : -count));
}

void PlayerManager::SetProp(int type, int count) {
    // AddProp and UseProp both end here, so the limits on a stock are applied in one place. An
    // unknown type changes neither stock.
    count = counter::Clamp(count);
    if (type == kPropRotate)
        playerProps.rotate = count;
    else if (type == kPropRefresh)
        playerProps.refresh = count;
    SavePropInfo();
}

// Chooses the payment by code: type 500 with count 20 adds 20 coins, and 10101 with count 2 adds 2
// rotate props. A code above the coin range that matches neither prop pays nothing.
void PlayerManager::AddReward(const DataReward& reward, bool save) {
    if (reward.type <= kRewardCoinsUpTo)
        AddPlayerCoins(reward.count);
    else if (reward.type == kRewardRotate)
        AddProp(kPropRotate, reward.count);
    else if (reward.type == kRewardRefresh)
        AddProp(kPropRefresh, reward.count);
    if (save) {
        SavePlayerInfo();
        SavePropInfo();
    }
}

// ---------------------------------------------------------------- phase rewards

void PlayerManager::AddUpTotoalScore(int score, int maxPhase) {
    // The total stops growing at the last phase: with maxPhase 6, points still count in phase 5
    // and are ignored in phase 6.
    if (playerRewardInfo.currentPhase >= maxPhase) return;
    playerRewardInfo.scoreInTotal = counter::Add(playerRewardInfo.scoreInTotal, score);
    SavePlayerRewardInfo();
}

// Unlike the total, this counter keeps growing in the last phase.
void PlayerManager::AddUpTargetScore(int score) {
    playerRewardInfo.targetScore = counter::Add(playerRewardInfo.targetScore, score);
    SavePlayerRewardInfo();
}

// Lowers only the points counted towards the next gift; scoreInTotal is untouched, so phase
// progress is kept.
void PlayerManager::MinusTargetScore(int score) {
    playerRewardInfo.targetScore =
        counter::Add(playerRewardInfo.targetScore, score == INT_MIN ? INT_MAX : -score);
    SavePlayerRewardInfo();
}

void PlayerManager::SetRewardPhase(int phase) {
    playerRewardInfo.currentPhase = phase;
    SavePlayerRewardInfo();
}

// ---------------------------------------------------------------- trophies

void PlayerManager::SetPlayerScoreRank(int rank) {
    playerInfo.mTrophyToScoreRank = rank;
    SavePlayerInfo();
}

std::string PlayerManager::GetRankTrophyName(int trophyId) const {
    char digits[16];
    // Ids start at 0 and names at 001: id 0 gives "001" and id 11 gives "012". Sixteen bytes are
    // enough for the digits and sign of a 32-bit int.
    std::snprintf(digits, sizeof digits, "%03d", trophyId + 1);
    return std::string(DataConfig::Img_TrophysPreName) + digits;
}

bool PlayerManager::HasFinishedMonthlyChallenge(int yearIndex, int monthIndex) {
    // A reference into the record, so the month added below is part of what gets saved. The result
    // is true only the first time a month is listed.
    auto& months = playerChallengeMonthlyRecord.monthlyDic[yearIndex];
    const bool first = std::find(months.begin(), months.end(), monthIndex) == months.end();
    if (first) months.push_back(monthIndex);
    SaveDataPlayerYearlyChallengeRecord();
    return first;
}

// Does not look for repeats: the same id added twice is listed twice.
void PlayerManager::AddTrophy(int key, int id) {
    playerInfo.trophyList[key].push_back(id);
    SavePlayerInfo();
}

// Returns a copy, empty for a key without trophies; looking up a key adds no entry for it.
std::vector<int> PlayerManager::GetTrophyList(int key) const {
    const auto* months = playerInfo.trophyList.Find(key);
    return months ? *months : std::vector<int>{};
}

// ---------------------------------------------------------------- daily challenges

void PlayerManager::CompleteDailyLevel(int yearKey, int monthKey, int dayKey, int modeId, int levelIndex) {
    // A repeat win on the same date and mode only raises finishTimes; the entry keeps the level
    // index of the first win.
    DataDailyInfo* entry = playerDailyInfo.Find(yearKey, monthKey, dayKey, modeId);
    if (!entry) {
        auto& list = playerDailyInfo.dailyCompletedDic[monthKey][dayKey];
        DataDailyInfo added;
        added.modeId = modeId;
        added.levelIndex = levelIndex;
        added.year = yearKey;
        list.push_back(added);
        // Taken after push_back, since growing the vector can move its elements.
        entry = &list.back();
    }
    entry->finishTimes = counter::Add(entry->finishTimes, 1);
    engine::Log::Info("Completed " + std::to_string(monthKey) + "-" + std::to_string(dayKey) +
                      "DailyChallenge, mode:" + std::to_string(modeId) + " levelIndex:" + std::to_string(levelIndex) +
                      " finfishTimes:" + std::to_string(entry->finishTimes));
    SaveDailyInfo();
}

std::optional<DataDailyInfo> PlayerManager::GetDailyModeInfo(int yearKey, int monthKey, int dayKey, int modeId) const {
    const DataDailyInfo* entry = playerDailyInfo.Find(yearKey, monthKey, dayKey, modeId);
    if (!entry) return std::nullopt;
    // A copy, so the caller is not left with a pointer into a list that a later win may move.
    return *entry;
}

int PlayerManager::GetDailyModeFinishTimes(int yearKey, int monthKey, int dayKey, int modeId) const {
    const DataDailyInfo* entry = playerDailyInfo.Find(yearKey, monthKey, dayKey, modeId);
    return entry ? entry->finishTimes : 0;
}

int PlayerManager::GetDailyCompletedCount(int yearKey, int monthKey, int dayKey) const {
    return playerDailyInfo.CountOn(yearKey, monthKey, dayKey);
}

int PlayerManager::GetMonthlyCompletedCount(int yearKey, int monthKey, int dayKey) const {
    int total = 0;
    // Counts modes, not days, with dayKey included: two modes won on the 3rd add 2. A dayKey below
    // 1 gives 0.
    for (int day = 1; day <= dayKey; ++day) total += GetDailyCompletedCount(yearKey, monthKey, day);
    return total;
}

// ---------------------------------------------------------------- daily task

const DataDailyTaskInfo& PlayerManager::GetDailyTaskInfo() {
    RefreshDay();
    return dailyTaskInfo;
}

void PlayerManager::FinishDailyTask() {
    // Refreshing first marks the current day's task; done afterwards, a change of day would wipe
    // the flag.
    RefreshDay();
    dailyTaskInfo.finishDailyTask = true;
    SaveDailyTaskInfo();
}

void PlayerManager::SetTipDailyTaskHasShow(bool hasShown) {
    RefreshDay();
    dailyTaskInfo.hasShown = hasShown;
    SaveDailyTaskInfo();
}

// ---------------------------------------------------------------- jigsaw

bool PlayerManager::FinishJigsawLevel(int id, const DateTime& date) {
    // Solving a level again keeps its first date, leaves the current level alone and returns
    // false.
    if (!jigsawLevelData.AddLevelFinishDate(id, date)) return false;
    OpenNextLevel(id);
    // Needed even though OpenNextLevel saves: after the last level it returns early, and the new
    // date would otherwise stay unsaved.
    SaveDataJigsawLevel();
    return true;
}

void PlayerManager::OpenNextLevel(int lastLevelId) {
    // Levels count from 1, so the table size is also the last level: with 20 rows, 19 opens 20 and
    // 20 opens nothing. An empty table opens nothing for a level of 0 or more.
    if (lastLevelId >= static_cast<int>(jigsawLevelData.LevelFileIdIndexList.size())) return;
    jigsawLevelData.SetCurrentLevel(lastLevelId + 1);
    SaveDataJigsawLevel();
}
