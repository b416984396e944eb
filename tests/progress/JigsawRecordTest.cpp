// Jigsaw progress in the player records and the level-table step at start-up.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "progress/DataSaveHelper.h"
#include "progress/PlayerManager.h"
#include "StoreFixture.h"

namespace {

// Plays the level table that the manager reads at start-up. With rows empty as an optional there
// is no table yet, which differs from a table that is there but holds no levels.
class FakeTable : public JigsawLevelTable {
public:
    std::optional<std::vector<DataJigaswLevelIDIndex>> rows;
    // Lets a test check how often a start asks for the table; a call that yields no table counts
    // as well.
    int reads = 0;
    std::optional<std::vector<DataJigaswLevelIDIndex>> GetLevelIdIndexInFile() override {
        ++reads;
        return rows;
    }
};

// Builds levels numbered from 1 with file id fileBase + level. Level 1 costs nothing; for the
// others integer division steps the price every six levels: level 2 gives 4000 + 1 / 6 * 2000 =
// 4000, level 7 gives 4000 + 6 / 6 * 2000 = 6000.
std::vector<DataJigaswLevelIDIndex> Rows(int count, int fileBase = 100) {
    std::vector<DataJigaswLevelIDIndex> rows;
    for (int level = 1; level <= count; ++level)
        rows.push_back({level, fileBase + level, level == 1 ? 0 : 4000 + (level - 1) / 6 * 2000});
    return rows;
}

class JigsawRecordTest : public StoreFixture {
protected:
    // Starts a new run with the given table. The table has to be handed over before Init, because
    // that is where it is read.
    PlayerManager& Start(std::optional<std::vector<DataJigaswLevelIDIndex>> rows) {
        ReopenStore();
        table.rows = std::move(rows);
        manager = std::make_unique<PlayerManager>();
        manager->SetJigsawLevelTable(&table);
        manager->Init();
        return *manager;
    }
    // The manager is given this object's address. Declared ahead of the manager, it is destroyed
    // after it.
    FakeTable table;
    std::unique_ptr<PlayerManager> manager;
};

TEST_F(JigsawRecordTest, FirstStartCopiesTheTable) {
    PlayerManager& pm = Start(Rows(3));
    EXPECT_EQ(table.reads, 1);
    EXPECT_EQ(pm.GetLevelFileIdIndex(), Rows(3));
    EXPECT_EQ(pm.GetLevelFileId(2), 102);
    // On the first start the copy reaches the store at once, with no later change needed.
    EXPECT_EQ(DataSaveHelper::Load<DataJigsawLevel>("Prefs_JigsawLevel")->LevelFileIdIndexList, Rows(3));
}

TEST_F(JigsawRecordTest, TheTableReplacesTheCopyOnlyWhenItsLengthDiffers) {
    struct Case {
        const char* what;
        std::optional<std::vector<DataJigaswLevelIDIndex>> table;
        std::vector<DataJigaswLevelIDIndex> expected;
    } cases[] = {
        {"no table yet", std::nullopt, Rows(3)},
        {"an empty table", std::vector<DataJigaswLevelIDIndex>{}, Rows(3)},
        {"same length, other content", Rows(3, 500), Rows(3)},
        {"a longer table", Rows(5, 500), Rows(5, 500)},
    };
    for (const auto& c : cases) {
        ClearStore();
        // The first start leaves three levels in the store; the second one meets the table of the
        // case. A missing or empty table and one of equal length keep that copy, even if the file
        // ids differ.
        Start(Rows(3));
        // Only the copy in hand: a replaced copy is saved with the next change (the table is
        // read again at every start anyway).
        EXPECT_EQ(Start(c.table).GetLevelFileIdIndex(), c.expected) << c.what;
    }
}

TEST_F(JigsawRecordTest, ANewTableOpensTheLevelAfterASolvedCurrentOne) {
    PlayerManager& pm = Start(Rows(2));
    EXPECT_TRUE(pm.FinishJigsawLevel(1, DateTime(2026, 3, 1)));
    EXPECT_EQ(pm.GetReachLevelId(), 2);
    // Finishing the last level still counts as a success, although no next level can open.
    EXPECT_TRUE(pm.FinishJigsawLevel(2, DateTime(2026, 3, 2)));
    EXPECT_EQ(pm.GetReachLevelId(), 2);  // the last level: nothing to open
    // An update adds levels: the solved level 2 now has a successor.
    EXPECT_EQ(Start(Rows(4)).GetReachLevelId(), 3);
    // The newly opened level is saved during the start, so it is in the store before the player
    // does anything.
    EXPECT_EQ(DataSaveHelper::Load<DataJigsawLevel>("Prefs_JigsawLevel")->currentLevel, 3);
}

TEST_F(JigsawRecordTest, ALevelIsFinishedOnce) {
    PlayerManager& pm = Start(Rows(3));
    EXPECT_FALSE(pm.IsJigsawLevelFinished(1));
    EXPECT_TRUE(pm.FinishJigsawLevel(1, DateTime(2026, 3, 1, 15, 4, 5)));
    // The whole text is kept to show that finishing again writes nothing, which also protects the
    // date of the first finish.
    const std::string stored = Store().GetString("Prefs_JigsawLevel");
    EXPECT_FALSE(pm.FinishJigsawLevel(1, DateTime(2026, 3, 9)));
    EXPECT_EQ(Store().GetString("Prefs_JigsawLevel"), stored);
    // No table is given here, so the answers come from the stored record alone.
    PlayerManager& after = Start(std::nullopt);
    EXPECT_TRUE(after.IsJigsawLevelFinished(1));
    EXPECT_EQ(after.GetLevelFinishDate(1), DateTime(2026, 3, 1, 15, 4, 5));
}

TEST_F(JigsawRecordTest, QuestionsOutsideTheRecordAreLoggedAndSafe) {
    PlayerManager& pm = Start(Rows(2));
    engine::LogCapture log;
    // Level 2 is in the table but not finished, so there is no date to give and the default
    // DateTime comes back.
    EXPECT_EQ(pm.GetLevelFinishDate(2), DateTime());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "GetLevelFinishDate error"));
    // With two levels, 0 lies just below the range and 3 just above it; both give -1.
    EXPECT_EQ(pm.GetLevelFileId(0), -1);
    EXPECT_EQ(pm.GetLevelFileId(3), -1);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "jigsaw level 3 is not in the level table"));
}

TEST(DataJigsawLevelTest, UnlockScoreAccount) {
    DataJigsawLevel level = DataJigsawLevel::Default();
    level.LevelFileIdIndexList = Rows(7);
    EXPECT_EQ(level.GetLevelUnLockScore(1), 0);
    EXPECT_EQ(level.GetLevelUnLockScore(2), 4000);
    EXPECT_EQ(level.GetLevelUnLockScore(7), 6000);
    level.AddUpJigsawUnlockScore(9000);
    level.UnLockLevel(7);
    // Unlocking pays the level's price from the collected score: 9000 - 6000 = 3000.
    EXPECT_EQ(level.GetTotalScores(), 3000);
}

}  // namespace
