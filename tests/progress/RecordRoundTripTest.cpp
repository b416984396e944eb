// Every record through the store and back, and the literal JSON the store holds.
#include <gtest/gtest.h>

#include "progress/DataChallengeMonthlyRecord.h"
#include "progress/DataDailyTaskInfo.h"
#include "progress/DataGameSettingInfo.h"
#include "progress/DataGuidenceInfo.h"
#include "progress/DataJigsawLevel.h"
#include "progress/DataLevelSudokuInfo.h"
#include "progress/DataPlayerDailyInfo.h"
#include "progress/DataPlayerInfo.h"
#include "progress/DataPlayerProps.h"
#include "progress/DataPlayerRank.h"
#include "progress/DataPlayerRewardInfo.h"
#include "progress/DataPlayerScoreRecord.h"
#include "progress/DataSaveHelper.h"
#include "StoreFixture.h"

namespace {

// A record of each kind with every member away from its plain value, dictionaries keyed out
// of numeric order (their insertion order must survive) and dates with and without fractions.
template <class T>
T Sample();

// 2026 goes in before 2025 on purpose: a map sorted by key would swap the two years on the way
// back.
template <>
DataPlayerInfo Sample() {
    DataPlayerInfo r;
    r.startTimes = 12;
    r.dailyStartTimes = 3;
    r.bestScoreEver = 2600;
    r.coins = 95;
    r.mTrophyToScoreRank = 3;
    r.trophyList[2026] = {3, 1};
    r.trophyList[2025] = {12};
    r.scoreRecords = {40, 0, 2600};
    return r;
}
template <>
DataLevelSudokuInfo Sample() {
    DataLevelSudokuInfo r;
    r.gameState = GameState::playing;
    r.score = 1234;
    // 0.1f has no exact binary form, so the written digits must be enough to give back the very
    // same float; the comparison is for equality, not nearness.
    r.containerWeightList = std::vector<float>{0.1f, 2.5f};
    r.mapInfo.containerLocIds = {0, 2};
    r.mapInfo.containersId = {7, 43, 12};
    r.mapInfo.extraContainerId = 12;
    // Two opposite corners with different values, so that a grid read with rows and columns
    // swapped would not compare equal.
    r.mapInfo.mapMatrix[0][8] = 1;
    r.mapInfo.mapMatrix[8][0] = 3;
    // mapData is empty in a new record and is saved as null, so it needs a map before the next
    // line may reach into it.
    r.mapInfo.mapData = OrderedMap<int, OrderedMap<int, int>>{};
    (*r.mapInfo.mapData)[4][2] = 2;
    r.hasRevived = true;
    r.hasBreakingRecord = true;
    return r;
}
template <>
DataPlayerDailyInfo Sample() {
    DataPlayerDailyInfo r;
    r.levelIndexOffset = 17;
    // Both levels of the dictionary hold lists here, the outer key 11 comes before 2, and the
    // first list has two entries whose order must survive as well.
    r.dailyCompletedDic[11][30] = {{1, 4, 2, false, 2025}, {3, 9, 1, true, 2025}};
    r.dailyCompletedDic[2][1] = {{2, 5, 1, false, 2026}};
    return r;
}
template <>
DataDailyTaskInfo Sample() {
    DataDailyTaskInfo r = DataDailyTaskInfo::ForDay(DateTime(2026, 3, 10));
    r.sudokuFinishTimes = 4;
    r.finishDailyTask = true;
    r.hasShown = true;
    return r;
}
template <>
DataGuidenceInfo Sample() {
    return DataGuidenceInfo{true};
}
template <>
DataPlayerProps Sample() {
    return DataPlayerProps{2, 9};
}
template <>
DataPlayerRank Sample() {
    return DataPlayerRank{3};
}
template <>
DataPlayerRewardInfo Sample() {
    return DataPlayerRewardInfo{4, 1800, 250};
}
template <>
DataPlayerScoreRecord Sample() {
    DataPlayerScoreRecord r{10, 20, 30, 40, DateTime(2026, 7, 4)};  // summer time
    return r;
}
template <>
DataChallengeMonthlyRecord Sample() {
    DataChallengeMonthlyRecord r;
    r.monthlyDic[2026] = {2};
    r.monthlyDic[2024] = {11, 5};
    r.monthlyRewrd = 1;
    return r;
}
template <>
DataJigsawLevel Sample() {
    DataJigsawLevel r = DataJigsawLevel::Default();
    r.currentLevel = 3;
    r.recordScores = 500;
    r.LevelFileIdIndexList = {{1, 12, 0}, {2, 3, 4000}, {3, 40, 4000}};
    // The last argument counts ten-millionths of a second: 5'000'000 is written as .5 further
    // down, so this is .125. Key 2 is added before key 1 to test the order again.
    r.levelFinishedDate.Add(2, DateTime(2026, 1, 31, 23, 59, 59, 1'250'000));
    // In Berlin 02:30 occurs twice on this date, first at +02:00 and then at +01:00. Whichever
    // offset is written, the local time read back must be 02:30.
    r.levelFinishedDate.Add(1, DateTime(2025, 10, 26, 2, 30));  // the hour that repeats in autumn
    return r;
}
// Each switch is the opposite of what a first start writes, so a load that gave the defaults would
// not match.
template <>
DataGameSettingInfo Sample() {
    return DataGameSettingInfo{false, true, false};
}

template <class T>
class RecordRoundTrip : public StoreFixture {};

using AllRecords = ::testing::Types<DataPlayerInfo, DataLevelSudokuInfo, DataPlayerDailyInfo, DataDailyTaskInfo,
                                    DataGuidenceInfo, DataPlayerProps, DataPlayerRank, DataPlayerRewardInfo,
                                    DataPlayerScoreRecord, DataChallengeMonthlyRecord, DataJigsawLevel,
                                    DataGameSettingInfo>;
// A new record type needs an entry in AllRecords and its own Sample specialization. The general
// template is only declared, so leaving out the second fails at link time.
TYPED_TEST_SUITE(RecordRoundTrip, AllRecords);

TYPED_TEST(RecordRoundTrip, SurvivesTheStoreFileAndAnotherZone) {
    const TypeParam saved = Sample<TypeParam>();
    // Guards the test itself: with a sample equal to a plain record, a Load that read nothing and
    // returned a default object would pass.
    ASSERT_NE(saved, TypeParam{});
    DataSaveHelper::Save("Record", saved);
    // The base class depends on the type parameter, so fixture members are found only through
    // this->. The text is kept for the comparison after the second save.
    const std::string text = this->Store().GetString("Record");
    this->ReopenStore();
    // Read on a device now in another zone: the same local dates and times come back.
    this->SetZone("America/New_York");
    // The stored offsets are Berlin's. Converting them to the new zone would move midnight on 4
    // July at +02:00 to 18:00 on 3 July in New York, and day-based records would land on the wrong
    // day.
    auto loaded = DataSaveHelper::Load<TypeParam>("Record");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, saved);
    // Written again in the first zone it is the same text, so nothing drifts between saves.
    this->SetZone("Europe/Berlin");
    DataSaveHelper::Save("Record", *loaded);
    EXPECT_EQ(this->Store().GetString("Record"), text);
}

class RecordJsonText : public StoreFixture {};

TEST_F(RecordJsonText, PlayerInfoMembersInDeclarationOrder) {
    DataSaveHelper::Save("PlayerInfo", Sample<DataPlayerInfo>());
    EXPECT_EQ(Store().GetString("PlayerInfo"),
              R"({"startTimes":12,"dailyStartTimes":3,"bestScoreEver":2600,"coins":95,"mTrophyToScoreRank":3,)"
              R"("trophyList":{"2026":[3,1],"2025":[12]},"scoreRecords":[40,0,2600]})");
}

TEST_F(RecordJsonText, RankCarriesItsIconWhichIsIgnoredOnReading) {
    DataSaveHelper::Save("PlayerRank", DataPlayerRank{3});
    EXPECT_EQ(Store().GetString("PlayerRank"), R"({"rank":3,"rankIcon":"1x-img_trophy03"})");

    Store().SetString("PlayerRank", R"({"rank":5,"rankIcon":"someone-else"})");
    // The icon is worked out from the rank, so rank 5 gives the name ending in 05 whatever the
    // text says. A changed naming scheme therefore needs no change to old saves.
    auto loaded = DataSaveHelper::Load<DataPlayerRank>("PlayerRank");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rankIcon(), "1x-img_trophy05");
}

TEST_F(RecordJsonText, FreshClassicGameWithNullsGridAndGameMode) {
    // Null and empty are different in this record: the weight list, the location names and mapData
    // start as null, while the two id lists start as []. An extraContainerId of -1 stands in the
    // text of a game that has none yet.
    DataSaveHelper::Save("SudokuLevel", DataLevelSudokuInfo::Default());
    std::string row = "[0,0,0,0,0,0,0,0,0]";
    std::string grid = "[" + row;
    // Starts at 1 because the first row is already in the text; eight more make nine, each with
    // its comma in front.
    for (int i = 1; i < 9; ++i) grid += "," + row;
    grid += "]";
    EXPECT_EQ(Store().GetString("SudokuLevel"),
              R"({"gameState":0,"score":0,"containerWeightList":null,"mapInfo":{"containerLocationsName":null,)"
              R"("mapData":null,"containerLocIds":[],"containersId":[],"extraContainerId":-1,"mapMatrix":)" +
                  grid + R"(},"hasRevived":false,"hasBreakingRecord":false,"gameMode":0})");
}

TEST_F(RecordJsonText, DatesAreLocalTimeWithTheOffsetOfThatDate) {
    DataPlayerScoreRecord winter = DataPlayerScoreRecord::Default(DateTime(2026, 1, 5));
    DataSaveHelper::Save("PlayerScoreRecord", winter);
    EXPECT_EQ(Store().GetString("PlayerScoreRecord"),
              R"({"bestScoreToday":0,"bestScoreThisWeek":0,"bestScoreThisMonth":0,"bestScoreThisYear":0,)"
              R"("logicDate":"2026-01-05T00:00:00+01:00"})");

    // The clock is pinned to March, when Berlin is at +01:00, yet these dates must carry +02:00:
    // the offset belongs to the stored date, not to the day of saving.
    DataJigsawLevel jigsaw;
    jigsaw.levelFinishedDate.Add(7, DateTime(2026, 7, 4, 18, 5, 9));
    // Half a second is written as .5 without trailing zeros, and the whole second above has no
    // fraction at all.
    jigsaw.levelFinishedDate.Add(2, DateTime(2026, 7, 4, 18, 5, 9, 5'000'000));
    DataSaveHelper::Save("Prefs_JigsawLevel", jigsaw);
    EXPECT_EQ(Store().GetString("Prefs_JigsawLevel"),
              R"({"currentLevel":0,"recordScores":0,"LevelFileIdIndexList":[],)"
              R"("levelFinishedDate":{"7":"2026-07-04T18:05:09+02:00","2":"2026-07-04T18:05:09.5+02:00"}})");
}

TEST_F(RecordJsonText, DailyRecordNestsDictionariesAndListsOfRecords) {
    DataPlayerDailyInfo daily;
    daily.levelIndexOffset = 4;
    // Both integer keys become JSON texts, "3" around "9", and the innermost value is a list even
    // when it holds a single record.
    daily.dailyCompletedDic[3][9] = {{2, 6, 1, false, 2026}};
    DataSaveHelper::Save("DailyLevelsRecord", daily);
    EXPECT_EQ(Store().GetString("DailyLevelsRecord"),
              R"({"levelIndexOffset":4,"dailyCompletedDic":{"3":{"9":[{"modeId":2,"levelIndex":6,)"
              R"("finishTimes":1,"isGetReward":false,"year":2026}]}}})");
}

}  // namespace
