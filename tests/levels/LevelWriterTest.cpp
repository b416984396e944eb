// Writing levels for authoring, and the JSON load and save operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "levels/LevelConfigOperator.h"
#include "levels/LevelManager.h"
#include "progress/DataConfig.h"
#include "tests/levels/LevelFixtures.h"

namespace {

// A sample level is turned into text, written to a numbered file and read back by the daily
// loader, which must return an equal record. The writer has to produce only what the reader
// accepts, so spoiled samples must be refused without leaving a file. The JSON half saves map
// records, loads them with the same fallback to level 1, and checks which fields are written and
// how older saves are read. Files go to a scratch folder, and existing ones must never be
// overwritten.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A collect level with obstacles, three pieces and two items.
DataDailyLevelInfo SampleLevel() {
    // This form starts with a collect list present, which the push_back calls below rely on; a
    // plain record has none.
    DataDailyLevelInfo level = DataDailyLevelInfo::CreateWithCollectItems();
    level.mapInfo.mapMatrix[0][0] = 3;
    level.mapInfo.mapMatrix[3] = {0, 0, 1, 1, 1, 1, 1, 0, 0};
    level.mapInfo.mapMatrix[8][8] = 2;
    // The ids are deliberately unsorted, so a writer that reordered the pieces would be noticed.
    level.mapInfo.containersId = {43, 1, 12};
    level.collectItemLocation->push_back(Location(4, 3));
    level.collectItemLocation->push_back(Location(4, 7));
    return level;
}

}  // namespace

class LevelWriter : public ScratchResources {};

TEST_F(LevelWriter, WritesPieceLinesWithTheSkippedPrefixAndTheBoardFromTheGrid) {
    DataDailyLevelInfo level = SampleLevel();
    // An older nested board must not be what is written.
    level.mapInfo.mapData.emplace();
    (*level.mapInfo.mapData)[5][5] = 1;
    // If the nested board were used, the sixth row would read 000001000 and the sample's own rows
    // would be gone.
    const std::string text = LevelConfigOperator::LevelText(level);
    EXPECT_EQ(text,
              "[MapData]\n300000000\n000000000\n000000000\n001111100\n000000000\n000000000\n000000000\n"
              "000000000\n000000002\n[ContainersData]\nContainer:43\nContainer:1\nContainer:12\n"
              "[CollectItemLocation]\n(4,3)\n(4,7)\n");
}

TEST_F(LevelWriter, RoundTripThroughTheFileAndTheDailyLoader) {
    LevelManager manager{LevelConfigOperator(Folder())};
    const DataDailyLevelInfo level = SampleLevel();
    auto file = manager.configOperator.CreateLevelFile(level, "Config/CollectChallengeLevels/CollectLevel");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, Folder() + "Config/CollectChallengeLevels/CollectLevel1.txt");

    // Read back by the game's loader, from the scratch folder that now holds level 1.
    auto loaded = manager.LoadDailyLevelData(DataConfig::Id_CollectMode, 1);
    ASSERT_TRUE(loaded);
    // Whole records can be compared because the sample sets no slots and no held piece, which the
    // text form could not carry.
    EXPECT_EQ(loaded->mapInfo, level.mapInfo);
    ASSERT_TRUE(loaded->collectItemLocation);
    EXPECT_EQ(*loaded->collectItemLocation, *level.collectItemLocation);

    // A level without a collect list gets no collect section.
    DataDailyLevelInfo plain;
    plain.mapInfo.mapMatrix[2][2] = 1;
    plain.mapInfo.containersId = {5};
    auto plainFile = manager.configOperator.CreateLevelFile(plain, "Config/ClearChallengeLevels/ClearLevel");
    ASSERT_TRUE(plainFile);
    // The header itself must be missing, not merely its entries, so that the level loads with an
    // absent list rather than an empty one.
    EXPECT_EQ(ReadAll(*plainFile).find("CollectItemLocation"), std::string::npos);
    auto clear = manager.LoadDailyLevelData(DataConfig::Id_ClearMode, 1);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->mapInfo, plain.mapInfo);
    EXPECT_FALSE(clear->collectItemLocation);
}

TEST_F(LevelWriter, NeverReplacesALevelFile) {
    LevelConfigOperator op(Folder());
    Write("Config/Set/Level1.txt", "keep me\n");
    // The writer picks the next free number itself. The first call finds Level1 taken and uses 2,
    // and the second finds that file too and uses 3.
    auto second = op.CreateLevelFile(SampleLevel(), "Config/Set/Level");
    auto third = op.CreateLevelFile(SampleLevel(), "Config/Set/Level");
    ASSERT_TRUE(second && third);
    EXPECT_EQ(*second, Folder() + "Config/Set/Level2.txt");
    EXPECT_EQ(*third, Folder() + "Config/Set/Level3.txt");
    EXPECT_EQ(ReadAll(Folder() + "Config/Set/Level1.txt"), "keep me\n");
}

TEST_F(LevelWriter, RefusesALevelTheReaderWouldReject) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(DataDailyLevelInfo&);
        const char* fault;
    };
    const Case cases[] = {
        {"piece outside the catalogue", [](DataDailyLevelInfo& l) { l.mapInfo.containersId.push_back(44); },
         "not a style id"},
        {"clear count of two digits", [](DataDailyLevelInfo& l) { l.mapInfo.mapMatrix[1][1] = 12; },
         "at most nine digits"},
        {"negative clear count", [](DataDailyLevelInfo& l) { l.mapInfo.mapMatrix[1][1] = -1; }, "line 3: map row"},
        {"tenth board row", [](DataDailyLevelInfo& l) { l.mapInfo.mapMatrix.emplace_back(9, 0); }, "nine rows"},
        {"too many lines", [](DataDailyLevelInfo& l) { l.mapInfo.containersId.assign(7, 1); }, "at most 20"},
        {"collect cell 0-based", [](DataDailyLevelInfo& l) { l.collectItemLocation->push_back(Location(0, 2)); },
         "outside"},
    };
    LevelConfigOperator op(Folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sample for each case keeps one fault from hiding the next.
        DataDailyLevelInfo level = SampleLevel();
        c.spoil(level);
        engine::LogCapture log;
        EXPECT_FALSE(op.CreateLevelFile(level, "Config/Bad/Level"));
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, c.fault));
        // A refused level must leave nothing on disk, since a leftover file would take number 1
        // and be loaded as the fallback of its set.
        EXPECT_FALSE(std::filesystem::exists(Folder() + "Config/Bad/Level1.txt"));
    }
}

class LevelJson : public ScratchResources {};

TEST_F(LevelJson, SaveInJsonWritesOnceAndLoadLevelFileReadsItBack) {
    LevelConfigOperator op(Folder());
    DataMapInfo first;
    first.containersId = {3, 4};
    first.mapMatrix[4][4] = 2;
    DataMapInfo second;
    second.containersId = {9};
    EXPECT_TRUE(op.SaveInJson("Config/Generated/Map", 1, first));
    // Unlike CreateLevelFile, this call is given its number, so a taken one makes it fail instead
    // of moving on to the next. The second record differs from the first so that an overwrite
    // would show in the load below.
    EXPECT_FALSE(op.SaveInJson("Config/Generated/Map", 1, second)) << "an existing file is kept";

    auto loaded = op.LoadLevelFile<DataMapInfo>("Config/Generated/Map", 1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, first);

    engine::LogCapture log;
    // Number 5 was never saved, so the record of number 1 is returned and the miss is logged.
    auto fallback = op.LoadLevelFile<DataMapInfo>("Config/Generated/Map", 5);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(*fallback, first);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "levelpath:Config/Generated/Map5 is null"));
}

TEST_F(LevelJson, TextAndJsonFormsOfOneLevelAreToldApart) {
    LevelConfigOperator op(Folder());
    Write("Config/Mixed/Level1.txt", "[MapData]\n5\n[ContainersData]\nContainer:6\n");
    DataMapInfo generated;
    generated.containersId = {8};
    // The text file of the same path and number does not count as existing for the JSON save.
    // Pieces 8 and 6 then show which form each loader picked.
    ASSERT_TRUE(op.SaveInJson("Config/Mixed/Level", 1, generated));
    auto json = op.LoadLevelFile<DataMapInfo>("Config/Mixed/Level", 1);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->containersId, (std::vector<int32_t>{8}));
    auto text = op.LoadLevelText("Config/Mixed/Level", 1);
    EXPECT_EQ(text.containerInfos.begin()->second.styleId, 6);
}

TEST_F(LevelJson, EmptyOrBrokenTextYieldsNoRecord) {
    LevelConfigOperator op(Folder());
    engine::LogCapture log;
    EXPECT_FALSE(op.LoadFile<DataMapInfo>(""));
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Input path is vaild, check in LoadLevelFile()"));
    // Being valid JSON is not enough: style id 99 is outside the catalogue, and the one-cell
    // matrix below is not a 9 by 9 board.
    EXPECT_FALSE(op.LoadFile<DataMapInfo>("{\"containersId\": [1, 99]}"));
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "99"));
    EXPECT_FALSE(op.LoadFile<DataMapInfo>("{\"mapMatrix\": [[0]]}"));
    // With no level 1 to fall back to, the JSON loader returns no record, whereas LoadLevelText
    // returns an empty level.
    EXPECT_FALSE(op.LoadLevelFile<DataMapInfo>("Config/Nothing/Here", 2));
}

TEST(DataMapInfoJson, FreshRecordWritesAbsentFieldsAsNullAndTheGridAsRows) {
    DataMapInfo info;
    info.mapMatrix[1][2] = 3;
    // The ordered parser keeps keys as they stand in the text. The default one would sort them,
    // and the check of the written order would prove nothing.
    auto json = nlohmann::ordered_json::parse(record_json::ToText<record_json::Form::A>(info));
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"containerLocationsName", "mapData", "containerLocIds", "containersId",
                                              "extraContainerId", "mapMatrix"}));
    EXPECT_TRUE(json["containerLocationsName"].is_null());
    EXPECT_TRUE(json["mapData"].is_null());
    // No held piece is written as the number -1, not as null like the absent fields above.
    EXPECT_EQ(json["extraContainerId"], -1);
    ASSERT_EQ(json["mapMatrix"].size(), 9u);
    EXPECT_EQ(json["mapMatrix"][1], nlohmann::ordered_json::parse("[0,0,3,0,0,0,0,0,0]"));
}

TEST(DataMapInfoJson, OlderSaveWithNestedBoardAndNoGridReads) {
    std::string why;
    auto info = record_json::FromText<record_json::Form::A, DataMapInfo>(
        R"({"containerLocationsName":["Slot0"],"mapData":{"2":{"5":3}},"containersId":[7],"mapMatrix":null})", why);
    ASSERT_TRUE(info) << why;
    ASSERT_TRUE(info->mapData);
    // JSON keys are strings, so "2" and "5" must have become the integers 2 and 5. The nested
    // board is kept as it is and not copied into the matrix, which is why the null grid below
    // reads as all zeros.
    EXPECT_EQ(*info->mapData->Find(2)->Find(5), 3);
    EXPECT_EQ(info->mapMatrix, DataMapInfo::EmptyMatrix());
    EXPECT_EQ(info->extraContainerId, -1);
}
