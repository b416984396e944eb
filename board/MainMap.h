#pragma once
// The board: a square grid of cells with its 3 by 3 squares, the detection and the
// animation of clears, and every question the round asks about where pieces fit.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Random.h"

#include "board/BlockMatrix.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"

class BlockContainer;
class BlockMap;
class SaveBox;

class MainMap : public engine::ComponentT<MainMap> {
public:
    static constexpr const char* kTypeName = "MainMap";
    using CellList = std::vector<BlockMap*>;
    static constexpr float kClearStepDelay = 0.08f;
    static constexpr float kClearEndDelay = 0.1f;

    engine::Ref<engine::GameObject> mapTransform;
    engine::Ref<engine::GameObject> mapBgTransform;
    std::vector<engine::Ref<engine::GameObject>> spawnLocations;
    engine::Ref<SaveBox> extraArea;
    int32_t maxRowCloumn = 0;
    bool canClear = false;
    bool sudokuClear = false;
    // Cells are children of mapTransform and live as long as the board.
    std::vector<CellList> mapBlockList;
    std::vector<CellList> sudokuList;
    std::vector<CellList> canClearList;
    std::vector<CellList> clearList;
    CellList tempMatchingBlocks;
    engine::Ref<engine::Sequence> sequence;  // the last started clear animation
    bool hasSudoku = false;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> mapBgGos;
    float clearCount = 0;

    MainMap() = default;
    MainMap(const MainMap& o);

    // Building.
    void CreateMap(int32_t size, bool withSudoku);
    void CreateJigsawMap(int32_t size);
    void InitSudokuList();
    CellList GetEntireRowList(int32_t rowIndex) const;
    CellList GetEntireCloumnList(int32_t cloumnIndex) const;
    BlockMap* GetCell(int32_t row, int32_t column) const;
    bool InBoard(int32_t row, int32_t column) const {
        return row >= 0 && column >= 0 && row < maxRowCloumn && column < maxRowCloumn;
    }

    // Clearing.
    void CheckFullFilled(BlockContainer& container);
    void CheckFullFilledInSudoku();
    void ShowHighLight();
    void StopHighLight();
    void ClearBlocks();
    void AddToFinalList();
    int GetClearCount() const { return static_cast<int>(clearCount); }
    void DoClearBlockList();
    void DoClearBlocksStep(const CellList& blockList, bool isSudokuClear);
    int CheckFullFilledGetClearCount();
    bool IsClearAnimating() const;

    // Placement queries.
    bool CheckContainerCanMatchedAll(BlockContainer& blockContainer);
    bool CheckCanMatchByMatrix(const BlockMap* blockMap, const BlockMatrix& matrix) const;
    CellList GetCanMatchListByMatrix(const BlockMap* matrixFirstBlock, const BlockMatrix& matrix) const;
    CellList GetCanMatchListByContainerFirstBlock(const BlockMap* firstBlock, const BlockMatrix& matrix) const;
    void CheckContainerCanMatch(BlockContainer& container);
    void CheckAllContainersCanMatch(const std::vector<BlockContainer*>& containers);
    bool CheckContainerCanPlaceByMatrix(const BlockMatrix& matrix) const;
    CellList GetEmptyMapBlocks() const;
    CellList GetFilledMapBlocks() const;
    float GetEmptyPercent() const;
    float GetFilledPercent() const;
    // Places the shape in the model only (corner of its matrix on blockMap) and clears the lines
    // it completes; below needClearCount lines nothing stays placed. `cleared` receives those lines.
    bool FindMakeClearBlock(BlockMap* blockMap, const BlockMatrix& matrix, int needClearCount,
                            std::vector<CellList>* cleared = nullptr);
    BlockMap* FindPlaceBlockRandomly(const BlockMatrix& matrix, const CellList& emptyBlocks, bool findClear);
    void SetRandomSeed(uint32_t seed) { random_.seed(seed); }

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void DestroyCells();
    void ShadeSquares();
    void AppendHalves(const CellList& line, bool byColumn);
    // Seeded from the run's random source, so --seed replays random placements too.
    std::mt19937 random_{static_cast<uint32_t>(engine::Random::engine()())};
    std::vector<engine::Ref<engine::Sequence>> running_;  // every clear still playing
};
