// The level manager on a live board: writing clear counts in, capturing the board and tray,
// loading daily levels by mode, the daily level number and the puzzle-file scan.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/BlockContainer.h"
#include "levels/LevelManager.h"
#include "progress/DataConfig.h"
#include "progress/PlayerManager.h"
#include "tests/levels/LevelFixtures.h"

// The tests fill cells of a live board through Cell, call the manager, and compare the result as a
// 9 by 9 matrix of clear counts. The manager is built on a scratch folder, and the board gets
// three slots, so a captured tray can be checked by slot index. Writing a board and capturing it
// are inverse steps, and several tests chain them, one of them through a level file. The later
// tests need no board: they work on level files and dates, mostly in a scratch folder, once on the
// shipped levels.
class LevelManagerBoard : public LevelBoard {
protected:
    LevelManager manager;
    std::vector<BlockContainer*> tray;  // a round's pieces, as its controller hands them over
    std::vector<engine::GameObject*> slots;

    // The base set-up must run first, because root and map are used below and are not created
    // here.
    void SetUp() override {
        LevelBoard::SetUp();
        manager = LevelManager(LevelConfigOperator(Folder()));
        for (int i = 0; i < 3; ++i) {
            // Position in spawnLocations and the number in the name agree, so slots[2] is the slot
            // that a capture reports as 2.
            engine::GameObject* slot = engine::GameObject::Create("SpawnLocation" + std::to_string(i), root);
            map->spawnLocations.emplace_back(slot);
            slots.push_back(slot);
        }
    }
    // The parent decides where the piece stands: one of the slots, or root for a piece in no slot.
    // Ids need not be unique, since two pieces of one style may be in play at once.
    BlockContainer* PieceIn(engine::GameObject* parent, int id, BlockArea area) {
        engine::GameObject* obj = engine::GameObject::Create("Piece" + std::to_string(id), parent);
        auto* piece = obj->AddComponent<BlockContainer>();
        piece->id = id;
        piece->blockArea = area;
        return piece;
    }
};

// Cell (8,8) is filled and tagged beforehand while its grid entry is 0. Writing a grid must
// therefore undo both the block and the tag, or an item of the previous board would survive into
// the next one.
TEST_F(LevelManagerBoard, GridFormWritesCountsAndClearsWhatWasThere) {
    Cell(8, 8)->SetClearCount(1);
    Cell(8, 8)->gameObject()->tag = BlockMap::kTagCollectItem;
    DataMapInfo::Matrix grid = DataMapInfo::EmptyMatrix();
    grid[0][0] = 1;
    grid[2][3] = 2;
    grid[4][5] = 3;
    LevelManager::DictionaryReader(*map, grid, false);
    EXPECT_EQ(Counts(map), grid);
    EXPECT_TRUE(Cell(4, 5)->IsFilled());
    EXPECT_TRUE(Cell(4, 5)->FaceShown());
    EXPECT_EQ(Cell(8, 8)->GetBlockState(), BlockState::unfilled);
    EXPECT_EQ(Cell(8, 8)->gameObject()->tag, BlockMap::kTagUntagged);
}

// With the last argument true, a non-zero entry sets only the state of the cell: (0,0) reads as
// filled while its clear count stays 0. A zero entry still turns a cell that was filled before,
// here (1,1), to unfilled.
TEST_F(LevelManagerBoard, JigsawGridMarksWallsWithoutResetting) {
    Cell(1, 1)->SetClearCount(1);
    DataMapInfo::Matrix grid = DataMapInfo::EmptyMatrix();
    grid[0][0] = 1;
    LevelManager::DictionaryReader(*map, grid, true);
    EXPECT_EQ(Cell(0, 0)->GetBlockState(), BlockState::filled);
    EXPECT_EQ(Cell(0, 0)->clearCount, 0) << "a wall is a state, not a block";
    EXPECT_EQ(Cell(1, 1)->GetBlockState(), BlockState::unfilled);
}

// The nested form is sparse. A cell without an entry, such as (0,0), is emptied just like one with
// an explicit 0, such as (6,6), so the board ends up holding the two non-zero entries and nothing
// else.
TEST_F(LevelManagerBoard, NestedFormWritesOlderSaves) {
    Cell(0, 0)->SetClearCount(2);
    DataMapInfo::NestedMap dic;
    dic[3][4] = 3;
    dic[7][0] = 1;
    dic[6][6] = 0;
    LevelManager::DictionaryReader(*map, dic);
    auto want = DataMapInfo::EmptyMatrix();
    want[3][4] = 3;
    want[7][0] = 1;
    EXPECT_EQ(Counts(map), want);
    EXPECT_EQ(Cell(0, 0)->GetBlockState(), BlockState::unfilled);
}

// Without pieces both tray lists are empty and -1 stands for no held piece. The capture fills the
// matrix and leaves the two optional fields of the older form absent.
TEST_F(LevelManagerBoard, CaptureOfTheBoardAloneHasAnEmptyTray) {
    Cell(2, 2)->SetClearCount(3);
    Cell(5, 1)->SetClearCount(1);
    DataMapInfo info = manager.SaveMapData(*map, {});
    EXPECT_EQ(info.mapMatrix[2][2], 3);
    EXPECT_EQ(info.mapMatrix[5][1], 1);
    EXPECT_TRUE(info.containersId.empty());
    EXPECT_TRUE(info.containerLocIds.empty());
    EXPECT_EQ(info.extraContainerId, -1);
    EXPECT_FALSE(info.mapData);
    EXPECT_FALSE(info.containerLocationsName);
}

TEST_F(LevelManagerBoard, CaptureKeepsTrayOrderSlotsAndTheHeldPiece) {
    // The held piece is placed in the middle on purpose. Tray pieces keep their order, giving ids
    // 12 and 5, and the held 12 is moved to the end.
    tray = {PieceIn(slots[2], 12, BlockArea::containerArea), PieceIn(root, 12, BlockArea::extraArea),
            PieceIn(slots[0], 5, BlockArea::containerArea)};
    DataMapInfo info = manager.SaveMapData(*map, tray);
    // The held piece comes last, after its twin of the tray.
    EXPECT_EQ(info.containersId, (std::vector<int32_t>{12, 5, 12}));
    // The held piece gets no slot entry, so with one held the id list is one longer than the slot
    // list: three ids against slots 2 and 0.
    EXPECT_EQ(info.containerLocIds, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(info.extraContainerId, 12);

    // A piece held by the finger when the game was left stands in no slot: it is saved in a
    // free one, never as -1.
    tray = {PieceIn(slots[1], 3, BlockArea::containerArea), PieceIn(root, 7, BlockArea::containerArea)};
    // Piece 3 occupies slot 1, which leaves 0 and 2 free, and piece 7 is given the lower one. It
    // counts as a tray piece because of its containerArea, not because of its parent, so no held
    // piece is reported.
    DataMapInfo lifted = manager.SaveMapData(*map, tray);
    EXPECT_EQ(lifted.containerLocIds, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(lifted.extraContainerId, -1);
    std::string why;
    EXPECT_TRUE(lifted.Validate(why)) << why;
}

TEST_F(LevelManagerBoard, CaptureAndRestoreKeepObstacleCounts) {
    Cell(0, 8)->SetClearCount(2);
    Cell(8, 0)->SetClearCount(3);
    DataMapInfo info = manager.SaveMapData(*map, {});
    // A second board is needed here: writing back into the first would pass even if the capture
    // had lost the counts.
    MainMap* other = MakeBoard("OtherBoard");
    LevelManager::DictionaryReader(*other, info.mapMatrix, false);
    EXPECT_EQ(Counts(other), Counts(map));
    EXPECT_EQ(Cell(other, 8, 0)->clearCount, 3);
}

// An item needs both the tag and a filled cell, so (5,5) and (6,6) each fail one half. Board
// indexes are 0-based and saved ones 1-based: (3,2) becomes (4,3) and (0,8) becomes (1,9). The
// list runs in row order, which is why (1,9) comes first although it was set second.
TEST_F(LevelManagerBoard, CollectLevelCaptureIsOneBased) {
    Cell(3, 2)->SetClearCount(1);
    Cell(3, 2)->gameObject()->tag = BlockMap::kTagCollectItem;
    Cell(0, 8)->SetClearCount(1);
    Cell(0, 8)->gameObject()->tag = BlockMap::kTagCollectItem;
    Cell(5, 5)->gameObject()->tag = BlockMap::kTagCollectItem;  // empty: not an item
    Cell(6, 6)->SetClearCount(1);                               // filled, no item

    DataDailyLevelInfo collect = manager.SaveLevelData(*map, {}, DataConfig::Id_CollectMode);
    ASSERT_TRUE(collect.collectItemLocation);
    EXPECT_EQ(*collect.collectItemLocation, (std::vector<Location>{{1, 9}, {4, 3}}));
    EXPECT_EQ(collect.mapInfo.mapMatrix[6][6], 1);

    // The board still carries its tags, but outside collect mode the list is absent rather than
    // empty.
    EXPECT_FALSE(manager.SaveLevelData(*map, {}, DataConfig::Id_ClearMode).collectItemLocation);
}

// Authoring round trip: a board captured as a collect level, written, read back by the
// game's loader and written into a second board gives the same board and items.
TEST_F(LevelManagerBoard, AuthoredBoardComesBackFromItsFile) {
    Cell(3, 2)->SetClearCount(1);
    Cell(3, 2)->gameObject()->tag = BlockMap::kTagCollectItem;
    Cell(3, 3)->SetClearCount(2);
    Cell(7, 7)->SetClearCount(3);
    tray = {PieceIn(slots[0], 20, BlockArea::containerArea), PieceIn(slots[1], 2, BlockArea::containerArea)};
    DataDailyLevelInfo authored = manager.SaveLevelData(*map, tray, DataConfig::Id_CollectMode);
    // The scratch folder holds no level of this set yet, so the file gets number 1, the number
    // loaded below.
    ASSERT_TRUE(manager.configOperator.CreateLevelFile(authored, DataConfig::Res_CollectChallengeLevelPath));

    auto loaded = manager.LoadDailyLevelData(DataConfig::Id_CollectMode, 1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->mapInfo.containersId, (std::vector<int32_t>{20, 2}));
    // The level text has no place for slots, so the slots 0 and 1 of the capture do not come back;
    // only the order of the pieces does.
    EXPECT_TRUE(loaded->mapInfo.containerLocIds.empty());
    EXPECT_EQ(*loaded->collectItemLocation, (std::vector<Location>{{4, 3}}));
    MainMap* other = MakeBoard("OtherBoard");
    LevelManager::DictionaryReader(*other, loaded->mapInfo.mapMatrix, false);
    EXPECT_EQ(Counts(other), Counts(map));
}

class DailyLevels : public ScratchResources {};

// Each file uses one number both as its first map digit and as its first piece id, so that number
// shows which set was read and that both sections came from it.
TEST_F(DailyLevels, EachModeReadsItsSet) {
    Write("Config/ObstacleChallengeLevels/ObstacleLevel5.txt", "[MapData]\n4\n[ContainersData]\nContainer:4\n");
    Write("Config/ClearChallengeLevels/ClearLevel5.txt", "[MapData]\n3\n[ContainersData]\nContainer:3\n");
    Write("Config/CollectChallengeLevels/CollectLevel5.txt",
          "[MapData]\n2\n[ContainersData]\nContainer:2\nContainer:9\n[CollectItemLocation]\n(1,1)\n");
    struct Case {
        int mode;
        int piece;
        bool collect;
    };
    // Score mode has no set of its own here: it reads the obstacle levels, hence piece 4 for both
    // modes.
    const Case cases[] = {{DataConfig::Id_ScoreMode, 4, false},
                          {DataConfig::Id_CollectMode, 2, true},
                          {DataConfig::Id_ClearMode, 3, false},
                          {DataConfig::Id_ObstacleMode, 4, false}};
    LevelManager manager{LevelConfigOperator(Folder())};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto level = manager.LoadDailyLevelData(c.mode, 5);
        ASSERT_TRUE(level);
        ASSERT_FALSE(level->mapInfo.containersId.empty());
        EXPECT_EQ(level->mapInfo.containersId.front(), c.piece);
        EXPECT_EQ(level->mapInfo.mapMatrix[0][0], c.piece);
        EXPECT_EQ(level->mapInfo.extraContainerId, -1);
        EXPECT_EQ(level->collectItemLocation.has_value(), c.collect);
    }
    auto collect = manager.LoadDailyLevelData(DataConfig::Id_CollectMode, 5);
    EXPECT_EQ(collect->mapInfo.containersId, (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(*collect->collectItemLocation, (std::vector<Location>{{1, 1}}));

    // A mode outside the four known ones gives no level at all. It does not fall back to level 1,
    // as a missing level number does.
    for (int mode : {0, 5, 7, -1}) {
        engine::LogCapture log;
        EXPECT_FALSE(manager.LoadDailyLevelData(mode, 1));
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Wrong modeId input!"));
    }
}

// The default manager reads the shipped resources. Number 401 lies just past the last daily level,
// 400, so the fallback must take over, and comparing with a direct load of level 1 keeps the test
// independent of that level's content.
TEST(DailyLevelsShipped, MissingLevelPlaysTheShippedLevelOne) {
    LevelManager manager;
    engine::LogCapture log;
    auto level = manager.LoadDailyLevelData(DataConfig::Id_CollectMode, 401);
    auto first = manager.LoadDailyLevelData(DataConfig::Id_CollectMode, 1);
    ASSERT_TRUE(level && first);
    EXPECT_EQ(level->mapInfo, first->mapInfo);
    EXPECT_EQ(*level->collectItemLocation, *first->collectItemLocation);
    EXPECT_FALSE(level->mapInfo.containersId.empty());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error,
                               "levelpath:Config/CollectChallengeLevels/CollectLevel401 is null"));
}

TEST(DailyLevelIndex, DayOfYearPlusOffsetWrapsAfterTheLastLevel) {
    struct Case {
        DateTime date;
        int offset;
        int level;
    };
    // The number is day of year plus offset, wrapped into 1 to 400. February 1 is day 32, and 32 +
    // 5 gives 37; December 31 of the leap year is day 366, and 366 + 20 gives 386. In 2026, 365 +
    // 35 is 400 and stays, 365 + 36 is 401 and becomes 1, and 365 + 435 is 800 and becomes 400,
    // never 0.
    const Case cases[] = {
        {DateTime(2026, 1, 1), 0, 1},     {DateTime(2026, 2, 1), 5, 37},  {DateTime(2024, 12, 31), 20, 386},
        {DateTime(2026, 12, 31), 35, 400}, {DateTime(2026, 12, 31), 36, 1}, {DateTime(2026, 12, 31), 435, 400},
    };
    LevelManager manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.ToDateString() + " +" + std::to_string(c.offset));
        EXPECT_EQ(manager.GetLevelIndex(c.date, c.offset), c.level);
    }
    // Without an explicit offset the manager takes the player's own: day 3 plus 7 gives 10.
    PlayerManager::Instance().playerDailyInfo.levelIndexOffset = 7;
    EXPECT_EQ(manager.GetLevelIndex(DateTime(2026, 1, 3)), 10);
}

class PuzzleScan : public ScratchResources {};

TEST_F(PuzzleScan, LastIdAndTheMissingOnes) {
    LevelManager manager{LevelConfigOperator(Folder())};
    // The list starts with a stale entry to prove that the scan clears it even when it finds
    // nothing.
    std::vector<int> missing{42};
    {
        engine::LogCapture log;
        EXPECT_EQ(manager.GetPuzzleLevelsLastId(missing), -1);
        EXPECT_TRUE(missing.empty());
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Worng Path given"));
    }
    // From here on the folder exists, so -1 now means that no puzzle was found rather than that
    // the path was wrong.
    std::filesystem::create_directories(folder / "Config/PuzzleLevels");
    EXPECT_EQ(manager.GetPuzzleLevelsLastId(missing), -1) << "a folder without puzzle files";
    EXPECT_TRUE(missing.empty());

    // Only names made of P_level, a number and .json count. The files are created out of order,
    // and the near misses carry the higher numbers 7, 8 and 9, so accepting one of them would
    // raise the last id.
    for (const char* name : {"P_level1.json", "P_level2.json", "P_level6.json", "P_level4.json", "readme.json",
                             "P_levelx.json", "P_level7.json.bak", "P_level8.txt", "Q_level9.json"})
        Write(std::string("Config/PuzzleLevels/") + name, "{}");
    // Subfolders are not searched, otherwise the last id would be 12.
    Write("Config/PuzzleLevels/old/P_level12.json", "{}");
    EXPECT_EQ(manager.GetPuzzleLevelsLastId(missing), 6);
    // The gaps are counted between 1 and the highest id found: of 1 to 6, only 3 and 5 have no
    // file.
    EXPECT_EQ(missing, (std::vector<int>{3, 5}));
}
