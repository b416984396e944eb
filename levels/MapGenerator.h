#pragma once
// Builds obstacle boards for the level tool: a random pattern of filled cells mirrored across
// the middle column (seven boards in ten) or the middle row, part of them turned into obstacles
// of two or three clears, and pieces that each have a place where they clear something.
// Deterministic for a seed; it works on a board of its own.
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "board/DataBlockStyles.h"
#include "board/Location.h"
#include "board/MainMap.h"
#include "rules/GameMode.h"

class MapGenerator {
public:
    bool allCanClear = false;                // not used by the obstacle boards
    std::vector<MainMap::CellList> itemList;  // not used by the obstacle boards
    MainMap* mainMap = nullptr;
    std::array<float, 4> filledSpacesPercent{0.2f, 0.3f, 0.4f, 0.5f};
    std::array<float, 2> obstacleFilledPercent{0.5f, 0.6f};
    DataBlockStyles dataBlockStyles;
    std::vector<int32_t> containerIds;
    std::vector<Location> targetLoc;

    explicit MapGenerator(MainMap* map) : mainMap(map) {}

    // Seeds this generator and the board's random placement search.
    void Seed(uint32_t seed);
    std::mt19937& random() { return random_; }

    bool GenerateLevel(GameMode mode, int count);
    void GenerateMap(bool addObstacle);
    // share < 0 picks one of filledSpacesPercent.
    void FillBlocksInRange(bool mirrorColumns, float share = -1);
    void AddObstacleInRange(bool mirrorColumns);
    BlockMap* MirrorCopyY(BlockMap* cell) const;
    BlockMap* MirrorCopyX(BlockMap* cell) const;
    static void CopyBlockState(const BlockMap* from, BlockMap* to);
    // One clear off every full row and column / every full square; the cells touched.
    MainMap::CellList ClearFilledBlocksInMainMap();
    MainMap::CellList ClearFilledBlocksInSudoku();
    // `count` pieces, each placed in turn where it clears something (the board clears as it
    // goes), then the board is put back. Each piece tries every shape at most once: a board on
    // which no shape clears anything fails instead of searching for ever. clearedByPiece, when
    // given, receives per piece the cells filled at the start that its placement cleared.
    bool GenerateCanClearContainers(int count, std::vector<int32_t>& ids, std::vector<Location>& locs,
                                    std::vector<std::vector<Location>>* clearedByPiece = nullptr);
    void ClearMap();

private:
    std::mt19937 random_{1};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
};
