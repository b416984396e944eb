#pragma once
// The board: a square grid of cells with its 3 by 3 squares, the detection and the
// animation of clears, and every question the round asks about where pieces fit.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Random.h"

#include "board/BitBoard.h"
#include "board/BlockMatrix.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"

class BlockContainer;
class BlockMap;
class SaveBox;

class MainMap : public engine::FieldsT<MainMap> {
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
    // Cells are children of mapTransform and live as long as the board.
    std::vector<CellList> mapBlockList;
    std::vector<CellList> sudokuList;
    engine::Ref<engine::Sequence> sequence;  // the last started clear animation
    bool hasSudoku = false;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> mapBgGos;

    // The lines a shadow would complete. Rows and columns come in two halves cut at the cell
    // where the shadow first meets them, nearest first, so that the clear runs outward from
    // the drop; a full 3 by 3 square is one list.
    struct CompletedLines {
        std::vector<CellList> lists;
        bool squares = false;  // a square among them: its cells clear all at once
        bool empty() const {
            for (const CellList& l : lists)
                if (!l.empty()) return false;
            return true;
        }
    };
    // What a drop cleared: the same lists with every cell in one list only, and the number
    // of lines (two halves make one).
    struct Cleared {
        std::vector<CellList> lists;
        int lines = 0;
        bool squares = false;
    };

    // The cells are made by CreateMap, never copied.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("mapTransform", s.mapTransform...);
        v("mapBgTransform", s.mapBgTransform...);
        v("spawnLocations", s.spawnLocations...);
        v("extraArea", s.extraArea...);
    }

    MainMap() = default;
    NF_LISTED_FIELDS(MainMap);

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
    // The lines the shadow on `shadow` would complete; their filled cells light up (and the
    // lines lit before go dark).
    CompletedLines CheckFullFilled(const CellList& shadow);
    // The same into `lines`, whose buffers are reused (a drag asks on every step).
    void CheckFullFilled(const CellList& shadow, CompletedLines& lines);
    void ShowHighLight();
    // The lines lit by the last CheckFullFilled go dark.
    void StopHighLight();
    // Clears `lines` in the model at once and starts their animation.
    Cleared ClearBlocks(const CompletedLines& lines);
    void DoClearBlocksStep(const CellList& blockList, bool isSudokuClear);
    // Every complete row, column and square as it stands (the authoring tool's count);
    // `lines` receives them.
    int CheckFullFilledGetClearCount(std::vector<CellList>* lines = nullptr) const;
    bool IsClearAnimating() const;

    // Placement queries.
    // The fit at the finger, by anchor; `covered` receives the cells under the squares, in
    // the piece's square order.
    bool CheckContainerCanMatchedAll(BlockContainer& blockContainer, CellList* covered = nullptr);
    bool CheckCanMatchByMatrix(const BlockMap* blockMap, const BlockMatrix& matrix) const;
    // The cells under the shape's squares, anchored two ways: by the matrix's corner (0, 0)
    // on the cell (the fit tests' corners), or by the shape's first square in row-major order
    // (a piece's anchor). Empty, with an error line, where a square would leave the board.
    CellList GetCanMatchListByMatrix(const BlockMap* matrixFirstBlock, const BlockMatrix& matrix) const;
    CellList GetCanMatchListByContainerFirstBlock(const BlockMap* firstBlock, const BlockMatrix& matrix) const;
    void CheckContainerCanMatch(BlockContainer& container);
    void CheckAllContainersCanMatch(const std::vector<BlockContainer*>& containers);
    bool CheckContainerCanPlaceByMatrix(const BlockMatrix& matrix) const;
    // A place where a piece fits now: the cell under its anchor square (the first square of
    // its top row) and the rows, columns and squares the drop would complete.
    struct Spot {
        int row = 0, column = 0, lines = 0;
        bool operator==(const Spot&) const = default;
    };
    // Every such place of the piece in its current turn, row by row: what the bots choose from.
    void SpotsFor(const BlockContainer& piece, std::vector<Spot>& out) const;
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
    // The cells' states as bits, kept in step by the cells themselves.
    const BitBoard& bits() const { return *bits_; }

private:
    void DestroyCells();
    void ShadeSquares();
    // The complete row (or column) `index` in two halves cut at its first shadow cell.
    void AppendHalves(int index, bool byColumn, CompletedLines& out);
    // Every full square appended to `out`; true when there was one.
    bool AppendFullSquares(std::vector<CellList>& out) const;
    bool AppendFullSquares(CompletedLines& out);
    bool SquareComplete(const CellList& square) const;
    // An empty list at the end of out.lists, with a buffer from an earlier step if any.
    CellList& NextList(CompletedLines& out);
    // The cells of the lit lines (by bit), filled or not.
    template <class F>
    void ForLitCells(BitBoard::Bits cells, F&& f) const {
        for (BitBoard::Bits b = cells; b; b &= b - 1) {
            const int i = BitBoard::Lowest(b);
            if (BlockMap* c = GetCell(bits_->RowOf(i), bits_->ColumnOf(i))) f(c);
        }
    }
    static BitBoard::Bits CellBits(const BitBoard& board, const std::vector<CellList>& lists);
    // The cells under the 1s of `matrix` when its cell (0, 0) lies on board cell (r0, c0);
    // none (and `query` named in the error) when one falls off the board.
    CellList CellsUnder(int r0, int c0, const BlockMatrix& matrix, const char* query) const;
    BitBoard::Bits lit_ = 0;  // cells of the lines lit by the last CheckFullFilled
    std::vector<CellList> spare_;  // list buffers of earlier drag steps
    // Seeded from the run's random source, so --seed replays random placements too.
    std::mt19937 random_{static_cast<uint32_t>(engine::Random::engine()())};
    std::vector<engine::Ref<engine::Sequence>> running_;  // every clear still playing
    std::shared_ptr<BitBoard> bits_ = std::make_shared<BitBoard>();
};
