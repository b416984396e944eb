// The 1,200 shipped challenge levels: every one passes the tool's check, every collect and clear
// level can be won (and the winning moves win when dropped the way a finger drops them), no two
// levels of a set are the same, their difficulty is spread, and they are what the level tool
// makes from the shipped seed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "board/BlockSounds.h"
#include "board/BlockContainer.h"
#include "levels/LevelCheck.h"
#include "levels/LevelConfigOperator.h"
#include "levels/LevelSolver.h"
#include "levels/LevelsTool.h"
#include "tests/levels/LevelFixtures.h"

namespace {
constexpr int kShippedSeed = 2026;
constexpr int kLevelsPerSet = 400;

struct SetFolder {
    LevelSet set;
    const char* folder;
    const char* prefix;
};
const SetFolder kSets[] = {
    {LevelSet::collect, "assets/Config/CollectChallengeLevels", "CollectLevel"},
    {LevelSet::clear, "assets/Config/ClearChallengeLevels", "ClearLevel"},
    {LevelSet::obstacle, "assets/Config/ObstacleChallengeLevels", "ObstacleLevel"},
};

std::string Path(const SetFolder& s, int id) {
    return std::string(NF_SOURCE_DIR) + "/" + s.folder + "/" + s.prefix + std::to_string(id) + ".txt";
}
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

class ShippedLevelFiles : public LevelBoard {
protected:
    // Plays the moves with the game's drop path (shadow, fit, placement, clear) on the
    // fixture's board and returns the progress and target the challenge would count.
    std::pair<int, int> DropMoves(const DataLevelInfo& level, LevelSet set, const std::vector<SolverMove>& moves) {
        map->hasSudoku = set != LevelSet::clear;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) Cell(r, c)->SetClearCount(level.dataMap.mapInfo[r][c]);
        std::set<std::pair<int, int>> items;
        for (const auto& [k, loc] : level.dataMap.collectLocInfos)
            if (Cell(loc.rowIndex - 1, loc.cloumnIndex - 1)->IsFilled()) items.insert({loc.rowIndex - 1, loc.cloumnIndex - 1});
        int target = set == LevelSet::collect ? int(items.size()) : int(map->GetFilledMapBlocks().size());
        int progress = 0;
        for (const SolverMove& m : moves) {
            EXPECT_LT(progress, target) << "the round was won before this move";
            engine::GameObject* slot = engine::GameObject::Create("Slot", root);
            BlockContainer* piece = BlockContainer::Create(slot);
            const int id = level.containerInfos.Find(m.piece)->styleId;
            EXPECT_EQ(id, m.styleId);
            EXPECT_TRUE(piece->Init(*DataBlockStyles::Shared().FindStyle(id)));
            piece->MatchingAtCell(*map, map->GetCell(m.row, m.column));
            const MainMap::CompletedLines lines = map->CheckFullFilled(piece->matchingMapBlocks);
            EXPECT_TRUE(piece->isMatch) << "piece " << m.piece << " does not fit at " << m.row << "," << m.column;
            if (!piece->isMatch) {
                engine::GameObject::Destroy(slot);
                return {progress, target};
            }
            piece->Match(BlockSounds::Silent());
            const MainMap::Cleared cleared = map->ClearBlocks(lines);
            if (set == LevelSet::clear) {
                target += piece->blocks.size();
                progress += cleared.lines * 9;
            }
            if (set == LevelSet::collect)
                for (const auto& list : cleared.lists)
                    for (const BlockMap* cell : list)
                        progress += int(items.erase({cell->location.rowIndex, cell->location.cloumnIndex}));
            engine::GameObject::Destroy(slot);
            app.Run(1);
        }
        return {progress, target};
    }
};

TEST_F(ShippedLevelFiles, EveryLevelPassesTheToolsCheck) {
    std::vector<std::string> files;
    for (const auto& s : kSets)
        for (int id = 1; id <= kLevelsPerSet; ++id) files.push_back(Path(s, id));
    std::ostringstream out;
    EXPECT_EQ(LevelsTool::Check(files, out), 0) << out.str().substr(0, 2000);
    // Nothing beyond the calendar's 400 lies in the folders.
    for (const auto& s : kSets) EXPECT_FALSE(std::filesystem::exists(Path(s, kLevelsPerSet + 1))) << s.prefix;
}

TEST_F(ShippedLevelFiles, CollectAndClearLevelsAreWonByTheSolversMovesAndDifficultyIsSpread) {
    LevelSolver solver;
    for (const auto& s : kSets) {
        if (s.set == LevelSet::obstacle) continue;
        SCOPED_TRACE(s.prefix);
        int hard = 0, easy = 0;
        std::vector<double> firstMoveShares;
        for (int id = 1; id <= kLevelsPerSet; ++id) {
            SCOPED_TRACE(id);
            const std::string text = Slurp(Path(s, id));
            DataLevelInfo level;
            std::vector<LevelTextError> errors;
            ASSERT_TRUE(LevelConfigOperator::ReadLevelText(text, level, errors));
            const SolveResult r = solver.Solve(level, s.set);
            ASSERT_TRUE(r.winnable);
            ASSERT_FALSE(r.sequence.empty());
            EXPECT_LE(r.sequence.size(), level.containerInfos.size());
            auto [progress, target] = DropMoves(level, s.set, r.sequence);
            EXPECT_GE(progress, target) << "the solver's moves do not win when dropped";
            EXPECT_GT(target, 0);
            EXPECT_GT(r.winningFirstMoves, 0);
            EXPECT_LE(r.winningFirstMoves, r.firstMoves);
            firstMoveShares.push_back(double(r.winningFirstMoves) / r.firstMoves);
            hard += r.wins == 0;
            easy += r.WinShare() >= 0.05;
        }
        // Not all trivial and not all near-impossible: a random player wins some levels one time
        // in twenty or more and never wins others, and the share of first moves that can still
        // win varies widely.
        EXPECT_GE(hard, kLevelsPerSet / 10);
        EXPECT_GE(easy, kLevelsPerSet / 100);
        std::sort(firstMoveShares.begin(), firstMoveShares.end());
        EXPECT_GT(firstMoveShares[kLevelsPerSet * 9 / 10], 3 * firstMoveShares[kLevelsPerSet / 10]);
    }
}

TEST_F(ShippedLevelFiles, ObstacleLevelsFirstTrayCanBePlacedAndTheyHaveObstacles) {
    LevelSolver solver;
    const SetFolder& s = kSets[2];
    for (int id = 1; id <= kLevelsPerSet; ++id) {
        SCOPED_TRACE(id);
        DataLevelInfo level;
        std::vector<LevelTextError> errors;
        ASSERT_TRUE(LevelConfigOperator::ReadLevelText(Slurp(Path(s, id)), level, errors));
        EXPECT_EQ(level.containerInfos.size(), 3u);
        const SolveResult r = solver.Solve(level, s.set);
        EXPECT_TRUE(r.trayPlaceable);
        EXPECT_EQ(r.traySequence.size(), 3u);
        int filled = 0, obstacles = 0;
        for (const auto& row : level.dataMap.mapInfo)
            for (int v : row) {
                filled += v > 0;
                obstacles += v > 1;
            }
        EXPECT_GE(obstacles * 2, filled) << "at least half the filled cells are obstacles";
    }
}

TEST(ShippedLevelSets, NoTwoLevelsOfASetAreTheSame) {
    for (const auto& s : kSets) {
        std::map<std::string, int> seen;
        for (int id = 1; id <= kLevelsPerSet; ++id) {
            const std::string text = Slurp(Path(s, id));
            ASSERT_FALSE(text.empty()) << Path(s, id);
            auto [it, fresh] = seen.emplace(text, id);
            EXPECT_TRUE(fresh) << s.prefix << id << " repeats level " << it->second;
        }
    }
}

// The shipped files are the tool's output for the shipped seed, not edited by hand.
TEST(ShippedLevelSets, AreWhatTheToolMakesFromTheShippedSeed) {
    const auto dir = std::filesystem::temp_directory_path() / ("nf_levels_regenerate_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    for (const auto& s : kSets) {
        for (int first : {1, 200, 396}) {
            // A set never repeats a level, so the earlier levels are in the folder as they were
            // when the set was made.
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            for (int id = 1; id < first; ++id)
                std::filesystem::copy_file(Path(s, id), dir / (std::string(s.prefix) + std::to_string(id) + ".txt"));
            std::ostringstream out, err;
            ASSERT_EQ(LevelsTool::Run({"generate", "--set", LevelSetName(s.set), "--first", std::to_string(first),
                                       "--count", "5", "--seed", std::to_string(kShippedSeed), "--out", dir.string()},
                                      out, err),
                      LevelsTool::kExitOk)
                << out.str() << err.str();
            for (int id = first; id < first + 5; ++id) {
                const std::string made = Slurp((dir / (std::string(s.prefix) + std::to_string(id) + ".txt")).string());
                EXPECT_EQ(made, Slurp(Path(s, id))) << s.prefix << id;
            }
        }
    }
    std::filesystem::remove_all(dir);
}
