/*
 * Owns the grid of cells and works out where a piece fits, which lines a drop completes and how
 * they are cleared. Cells write their state into a shared bit board, which the fit and line tests
 * read, while the cell lists serve pictures and clear counts. In a drag,
 * CheckContainerCanMatchedAll pairs blocks with cells and CheckFullFilled collects and lights the
 * lines; ClearBlocks then lowers the counts at once and leaves the pictures to timed sequences.
 * FindPlaceBlockRandomly judges lines by clear counts instead. CreateMap or CreateJigsawMap has to
 * run before the rest.
 */
#include "board/MainMap.h"

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/SaveBox.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprites.h"
#include "ui/UISpritePool.h"

using engine::GameObject;

namespace {
bool Contains(const MainMap::CellList& list, const BlockMap* cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}
}  // namespace

// ---------------------------------------------------------------- building

void MainMap::DestroyCells() {
    // The sequences hold plain pointers to cells, so they are killed before the cells go;
    // otherwise a later callback would touch a destroyed cell.
    for (auto& r : running_)
        if (engine::Sequence* s = r.Get()) s->Kill();
    running_.clear();
    sequence.Reset();
    for (auto& row : mapBlockList)
        for (BlockMap* c : row) GameObject::Destroy(c->gameObject());
    mapBlockList.clear();
    sudokuList.clear();
    lit_ = 0;
    // A fresh mirror: cells of the old board that outlive it (destroys are deferred) keep
    // writing into the old one.
    bits_ = std::make_shared<BitBoard>();
}

void MainMap::CreateMap(int32_t size, bool withSudoku) {
    DestroyCells();
    maxRowCloumn = size;
    // The bit board needs its size before cells attach to it, since a cell's place in the bits
    // depends on the board's width.
    bits_->Reset(size);
    if (size > BitBoard::kMaxSize)
        engine::Log::Error("A " + std::to_string(size) + " by " + std::to_string(size) +
                           " board is larger than the fit tests take (" + std::to_string(BitBoard::kMaxSize) +
                           "): no piece fits on it");
    hasSudoku = withSudoku;
    mapBgGos.clear();
    GameObject* parent = mapTransform.Get() ? mapTransform.Get() : gameObject();
    for (int32_t i = 0; i < size; ++i) {
        CellList row;
        row.reserve(size);
        for (int32_t j = 0; j < size; ++j) {
            BlockMap* cell = BlockMap::Create(parent);
            // Init gives the cell its location first; the mirror attached next follows the cell's
            // state at that location.
            cell->Init(Location(i, j));
            cell->AttachMirror(bits_);
            row.push_back(cell);
        }
        mapBlockList.push_back(std::move(row));
    }
    if (withSudoku) {
        // Both steps read mapBlockList, so they wait until the whole grid exists.
        InitSudokuList();
        ShadeSquares();
    }
}

void MainMap::ShadeSquares() {
    // Every other 3 by 3 square gets the lighter cell picture, so the squares read at a glance.
    auto light = UISpritePool::Instance().SpriteOrLoad("block_bg2_x144");
    // Without the picture the cells keep the one from their template, and the board still plays
    // the same.
    if (!light) return;
    for (auto& row : mapBlockList)
        for (BlockMap* cell : row) {
            const Location& l = cell->location;
            // Integer division gives the square's row and column. Cell (4, 7) lies in square (1,
            // 2), sum 3, and turns light; cell (4, 4) lies in square (1, 1), sum 2, and is
            // skipped.
            if ((l.rowIndex / 3 + l.cloumnIndex / 3) % 2 == 0) continue;
            if (auto* img = cell->gameObject()->GetComponent<engine::Image>()) img->sprite = light;
        }
}

// Builds the grid as CreateMap does, but sets cells up through InitInJigsaw and leaves out the 3
// by 3 squares.
void MainMap::CreateJigsawMap(int32_t size) {
    DestroyCells();
    maxRowCloumn = size;
    bits_->Reset(size);
    if (size > BitBoard::kMaxSize)
        engine::Log::Error("A " + std::to_string(size) + " by " + std::to_string(size) +
                           " board is larger than the fit tests take (" + std::to_string(BitBoard::kMaxSize) +
                           "): no piece fits on it");
    // With this off, CheckFullFilled and CheckFullFilledGetClearCount look at rows and columns
    // only.
    hasSudoku = false;
    GameObject* parent = mapTransform.Get() ? mapTransform.Get() : gameObject();
    for (int32_t i = 0; i < size; ++i) {
        CellList row;
        for (int32_t j = 0; j < size; ++j) {
            BlockMap* cell = BlockMap::Create(parent);
            cell->InitInJigsaw(Location(i, j));
            cell->AttachMirror(bits_);
            row.push_back(cell);
        }
        mapBlockList.push_back(std::move(row));
    }
}

void MainMap::InitSudokuList() {
    sudokuList.clear();
    for (int k = 0; k < 9 && int(sudokuList.size()) < maxRowCloumn; ++k) {
        // k counts squares row by row: k = 5 gives r0 = 3 and c0 = 6, the right-hand square of the
        // middle band. Cells are added in row-major order, so the top left one is at the front,
        // and SquareComplete relies on that.
        const int r0 = 3 * (k / 3), c0 = 3 * (k % 3);
        if (r0 + 2 >= maxRowCloumn || c0 + 2 >= maxRowCloumn) break;
        CellList square;
        for (int r = r0; r < r0 + 3; ++r)
            for (int c = c0; c < c0 + 3; ++c) square.push_back(mapBlockList[r][c]);
        sudokuList.push_back(std::move(square));
    }
}

// Returns a copy of the row, so a caller can change its list without touching the board; an index
// off the board gives an empty list.
MainMap::CellList MainMap::GetEntireRowList(int32_t rowIndex) const {
    if (rowIndex < 0 || rowIndex >= int32_t(mapBlockList.size())) return {};
    return mapBlockList[rowIndex];
}

MainMap::CellList MainMap::GetEntireCloumnList(int32_t cloumnIndex) const {
    CellList out;
    if (cloumnIndex < 0 || cloumnIndex >= maxRowCloumn) return out;
    out.reserve(mapBlockList.size());
    for (const CellList& row : mapBlockList) out.push_back(row[cloumnIndex]);
    return out;
}

BlockMap* MainMap::GetCell(int32_t row, int32_t column) const {
    // The second row test matters once DestroyCells has emptied the list, because maxRowCloumn
    // still holds the old size then.
    return InBoard(row, column) && row < int32_t(mapBlockList.size()) ? mapBlockList[row][column] : nullptr;
}

// ---------------------------------------------------------------- clearing

void MainMap::AppendHalves(int index, bool byColumn, CompletedLines& out) {
    // The flag is where the shadow first meets the line; the clear runs outward from it.
    const BitBoard& b = *bits_;
    // Masking the shadow with the line leaves the shadow's squares on that line, and the lowest
    // bit is the leftmost or topmost of them.
    const int flagBit = BitBoard::Lowest(b.shadow() & (byColumn ? b.ColumnMask(index) : b.RowMask(index)));
    if (flagBit < 0) return;  // complete without the shadow: not this drop's line
    const int f = byColumn ? b.RowOf(flagBit) : b.ColumnOf(flagBit);
    auto cell = [&](int k) { return byColumn ? mapBlockList[k][index] : mapBlockList[index][k]; };
    // The first list must be filled before NextList is called again, because that call can grow
    // out.lists and invalidate this reference.
    CellList& first = NextList(out);
    // On a 9-wide row with the flag at column 4, the first list holds columns 4, 3, 2, 1, 0 and
    // the second 5 to 8. With the flag at column 8 the first list holds the whole row and the
    // second stays empty.
    for (int k = f; k >= 0; --k) first.push_back(cell(k));
    CellList& second = NextList(out);
    for (int k = f + 1; k < maxRowCloumn; ++k) second.push_back(cell(k));
}

MainMap::CellList& MainMap::NextList(CompletedLines& out) {
    // Lists from earlier results are reused with their memory, so repeated drag steps need few
    // allocations. The reference returned is good until the next call.
    if (spare_.empty()) {
        out.lists.emplace_back().reserve(std::max(maxRowCloumn, 9));  // a half line or a square
    } else {
        out.lists.push_back(std::move(spare_.back()));
        spare_.pop_back();
        out.lists.back().clear();
    }
    return out.lists.back();
}

BitBoard::Bits MainMap::CellBits(const BitBoard& board, const std::vector<CellList>& lists) {
    // A cell that lies in both a row and a column sets the same bit twice, so the union holds it
    // once.
    BitBoard::Bits bits = 0;
    for (const CellList& list : lists)
        for (const BlockMap* c : list) bits |= BitBoard::Bit(board.Index(c->location.rowIndex, c->location.cloumnIndex));
    return bits;
}

MainMap::CompletedLines MainMap::CheckFullFilled(const CellList& shadow) {
    CompletedLines lines;
    CheckFullFilled(shadow, lines);
    return lines;
}

void MainMap::CheckFullFilled(const CellList& shadow, CompletedLines& lines) {
    // The previous result's lists go back to the spare pool before new ones are drawn from it, so
    // callers should pass the same lines object on each drag step.
    for (CellList& l : lines.lists) spare_.push_back(std::move(l));
    lines.lists.clear();
    lines.squares = false;
    int rows[16], cols[16];
    int nRows = 0, nCols = 0;
    // Only rows and columns that the shadow touches are tested, each once: a shadow on (4, 2) and
    // (4, 3) gives row 4 and columns 2 and 3.
    for (const BlockMap* cell : shadow) {
        const int r = cell->location.rowIndex, c = cell->location.cloumnIndex;
        if (std::find(rows, rows + nRows, r) == rows + nRows && nRows < 16) rows[nRows++] = r;
        if (std::find(cols, cols + nCols, c) == cols + nCols && nCols < 16) cols[nCols++] = c;
    }
    // A line is complete when none of its cells is unfilled (the shadow counts).
    for (int k = 0; k < nRows; ++k)
        if (bits_->Complete(bits_->RowMask(rows[k]))) AppendHalves(rows[k], false, lines);
    for (int k = 0; k < nCols; ++k)
        if (bits_->Complete(bits_->ColumnMask(cols[k]))) AppendHalves(cols[k], true, lines);
    if (hasSudoku) lines.squares = AppendFullSquares(lines);
    // Only the cells that change go dark or light up: a drag step over the same lines
    // leaves their light alone.
    const BitBoard::Bits litNow = CellBits(*bits_, lines.lists);
    // A cell stays lit only if it is in a complete line now and is filled. Going from row 3 alone
    // to row 3 plus column 5, no filled cell of row 3 is switched off.
    ForLitCells(lit_ & ~(litNow & bits_->filled()), [](BlockMap* c) { c->StopHighLight(); });
    lit_ = litNow;
    ShowHighLight();
}

bool MainMap::SquareComplete(const CellList& square) const {
    if (square.empty()) return false;
    const Location& corner = square.front()->location;
    return bits_->Complete(bits_->SquareMask(corner.rowIndex, corner.cloumnIndex));
}

// Whole-board variant for the clear-count check: it copies squares into a plain list, while the
// overload below draws its lists from the spare pool.
bool MainMap::AppendFullSquares(std::vector<CellList>& out) const {
    bool any = false;
    for (const CellList& square : sudokuList) {
        if (!SquareComplete(square)) continue;
        out.push_back(square);
        any = true;
    }
    return any;
}

bool MainMap::AppendFullSquares(CompletedLines& out) {
    bool any = false;
    for (const CellList& square : sudokuList) {
        if (!SquareComplete(square)) continue;
        NextList(out).assign(square.begin(), square.end());
        any = true;
    }
    return any;
}

// The filled mask leaves out shadow cells: they belong to the line, but hold no block to light
// yet.
void MainMap::ShowHighLight() {
    ForLitCells(lit_ & bits_->filled(), [](BlockMap* c) { c->ShowHighLight(); });
}

void MainMap::StopHighLight() {
    ForLitCells(lit_, [](BlockMap* c) { c->StopHighLight(); });
    lit_ = 0;
}

// Splits the completed lines into lists that share no cell, starts a clear for each and returns
// them with the line count. The lines passed in are not changed.
MainMap::Cleared MainMap::ClearBlocks(const CompletedLines& lines) {
    // The lines light up as they go (the cells' clear animation resets the light).
    lit_ = CellBits(*bits_, lines.lists);
    ShowHighLight();
    lit_ = 0;
    Cleared out;
    out.squares = lines.squares;
    float count = 0;
    for (const CellList& list : lines.lists) {
        // Half lines count 0.5 and full-length lists 1. On a 9-wide board, halves of 5 and 4 cells
        // add up to one line; a whole row beside an empty half also gives one, as does a 3 by 3
        // square with its 9 cells.
        if (!list.empty()) count += int32_t(list.size()) < maxRowCloumn ? 0.5f : 1.0f;
        CellList rest;
        rest.reserve(list.size());
        for (BlockMap* c : list) {
            bool claimed = false;
            // A cell goes to the first list that names it. Where a row and a column cross, the
            // column's list leaves the crossing out, so an obstacle there loses one count and not
            // two.
            for (const CellList& done : out.lists) claimed = claimed || Contains(done, c);
            if (!claimed && !Contains(rest, c)) rest.push_back(c);
        }
        out.lists.push_back(std::move(rest));
    }
    out.lines = static_cast<int>(count);
    // Every list gets its own sequence, so the two halves of a line run side by side, away from
    // the flag.
    if (!lines.empty())
        for (const CellList& list : out.lists) DoClearBlocksStep(list, out.squares);
    return out;
}

void MainMap::DoClearBlocksStep(const CellList& blockList, bool isSudokuClear) {
    // The sequence gets its own copy of the cells: the board's lists are emptied by the next
    // drop long before the last cell's turn comes.
    auto cells = std::make_shared<std::vector<std::pair<BlockMap*, int32_t>>>();
    cells->reserve(blockList.size());
    for (BlockMap* c : blockList) {
        // The count drops now, ahead of the animation, so the game's logic need not wait for the
        // picture. The value after the drop is kept to recognise the cell later.
        c->MiniusClearCount(1);
        cells->emplace_back(c, c->clearCount);
    }
    // A cell refilled by a later drop keeps its new block.
    auto play = [](BlockMap* c, int32_t countAfterClear) {
        // Say a cell went from 1 to 0 and a new drop set it back to 1 before its turn: 1 differs
        // from the recorded 0, so no animation plays over the new block.
        if (c->clearCount == countAfterClear) c->PlayClearedAnim();
    };
    engine::Sequence& seq = engine::Sequence::Create();
    seq.SetLink(*this);
    // A clear with a square plays its cells together; otherwise they go in list order, cell i
    // starting i step delays after the first.
    if (isSudokuClear) {
        seq.AppendCallback([cells, play] {
            for (auto& [c, n] : *cells) play(c, n);
        });
    } else {
        for (size_t i = 0; i < cells->size(); ++i) {
            seq.AppendCallback([cells, play, i] { play((*cells)[i].first, (*cells)[i].second); });
            seq.AppendInterval(kClearStepDelay);
        }
    }
    seq.AppendInterval(kClearEndDelay);
    engine::Sequence* self = &seq;
    // By the time this runs a newer clear may have taken over sequence, so the reference is
    // dropped only if it still points to this one.
    seq.AppendCallback([this, self] {
        if (sequence.Get() == self) sequence.Reset();
    });
    sequence = &seq;
    // running_ keeps each sequence that is still active, not just the newest, so that DestroyCells
    // can kill them all; finished ones are dropped here.
    std::erase_if(running_, [](const engine::Ref<engine::Sequence>& r) { return !r || !r->IsActive(); });
    running_.emplace_back(&seq);
}

bool MainMap::IsClearAnimating() const {
    engine::Sequence* s = sequence.Get();
    return s && s->IsActive();
}

// Scans the whole board by clear counts, not by bits, so shadows play no part. Lines come back
// whole, not in halves, and the count is returned even when out is null.
int MainMap::CheckFullFilledGetClearCount(std::vector<CellList>* out) const {
    std::vector<CellList> lines;
    auto noEmpty = [](const CellList& l) {
        for (const BlockMap* c : l)
            if (c->clearCount == 0) return false;
        return true;
    };
    for (const CellList& row : mapBlockList)
        if (noEmpty(row)) lines.push_back(row);
    for (int32_t c = 0; c < maxRowCloumn; ++c) {
        CellList col = GetEntireCloumnList(c);
        if (noEmpty(col)) lines.push_back(std::move(col));
    }
    if (hasSudoku) AppendFullSquares(lines);
    const int n = static_cast<int>(lines.size());
    if (out) *out = std::move(lines);
    return n;
}

// ---------------------------------------------------------------- placement queries

bool MainMap::CheckContainerCanMatchedAll(BlockContainer& piece, CellList* covered) {
    if (covered) covered->clear();
    // The first block must already have found a cell; the places of the others follow from that
    // one.
    if (!piece.firstBlock || !piece.firstBlock->matchingMapBlock()) return false;
    const Location anchor = piece.firstBlock->location;
    const Location under = piece.firstBlock->matchingMapBlock()->location;
    // The offset from shape to board: with the first block at (0, 1) over cell (4, 5), both
    // offsets are 4, and a block at (2, 0) lands on (6, 4).
    const int dr = under.rowIndex - anchor.rowIndex, dc = under.cloumnIndex - anchor.cloumnIndex;
    for (Block* b : piece.blocks) {
        b->SetMatchingMapBlock(nullptr);
        BlockMap* cell = GetCell(b->location.rowIndex + dr, b->location.cloumnIndex + dc);
        // A shadow cell passes, so the piece's own shadow does not block it. On false, covered may
        // hold the cells found so far, so callers should go by the return value.
        if (!cell || cell->blockState == BlockState::filled) return false;
        b->SetMatchingMapBlock(cell);
        if (covered) covered->push_back(cell);
    }
    return true;
}

// Here blockMap is the cell under the matrix's top left corner, even if that square of the shape
// is empty.
bool MainMap::CheckCanMatchByMatrix(const BlockMap* blockMap, const BlockMatrix& matrix) const {
    if (!blockMap) return false;
    return bits_->FitsAt(bits_->ShapeOf(matrix), blockMap->location.rowIndex, blockMap->location.cloumnIndex);
}

// Lists the board cells under the matrix's 1s with its corner at (r0, c0), all of them or none. It
// checks bounds only; whether the cells are free is for the caller to test.
MainMap::CellList MainMap::CellsUnder(int r0, int c0, const BlockMatrix& matrix, const char* query) const {
    CellList out;
    for (int i = 0; i < matrix.rows(); ++i)
        for (int j = 0; j < matrix.columns(); ++j) {
            if (matrix(i, j) != 1) continue;
            BlockMap* cell = GetCell(r0 + i, c0 + j);  // bounds on every side, negatives too
            if (!cell) {
                engine::Log::Error(std::string("Can't match by this firstBlock, plz check code logic in Func(") + query + ")");
                return {};
            }
            out.push_back(cell);
        }
    return out;
}

MainMap::CellList MainMap::GetCanMatchListByMatrix(const BlockMap* first, const BlockMatrix& matrix) const {
    if (!first) return {};
    return CellsUnder(first->location.rowIndex, first->location.cloumnIndex, matrix, "CheckCanMatchByMatrix");
}

MainMap::CellList MainMap::GetCanMatchListByContainerFirstBlock(const BlockMap* first, const BlockMatrix& matrix) const {
    if (!first) return {};
    // The matrix's first 1 in row-major order lies on `first`.
    for (int i = 0; i < matrix.rows(); ++i)
        for (int j = 0; j < matrix.columns(); ++j)
            if (matrix(i, j) == 1)
                return CellsUnder(first->location.rowIndex - i, first->location.cloumnIndex - j, matrix,
                                  "GetCanMatchListByContainerFirstBlock");
    return {};
}

void MainMap::CheckContainerCanMatch(BlockContainer& container) {
    // Tips from an earlier check are dropped first, because an earlier drop may have changed where
    // the piece fits.
    container.RestTipState();
    if (!container.transferMatrix) {
        container.InDisableState();
        return;
    }
    const BlockMatrix& m = *container.transferMatrix;
    // Every corner that fits at once; the first in row-major order is the lowest bit.
    const BitBoard::Bits fits = bits_->Fits(bits_->ShapeOf(m));
    // fits & (fits - 1) removes the lowest set bit: 0100 becomes 0, so there is one place, while
    // 0110 becomes 0100, so there are more.
    const int n = !fits ? 0 : (fits & (fits - 1)) ? 2 : 1;  // none, one, or two and more
    if (n == 0) {
        container.InDisableState();
        return;
    }
    container.InEnableState();
    // A tip is given only when a single place is left; with more the player still has a choice.
    if (n == 1) {
        const int at = BitBoard::Lowest(fits);
        container.SetCanTip(true);
        container.AddToTipList(GetCanMatchListByMatrix(mapBlockList[bits_->RowOf(at)][bits_->ColumnOf(at)], m));
    }
}

void MainMap::SpotsFor(const BlockContainer& piece, std::vector<Spot>& out) const {
    out.clear();
    if (!piece.transferMatrix || !piece.firstBlock || piece.blocks.empty()) return;
    const BitBoard::Shape shape = bits_->ShapeOf(*piece.transferMatrix);
    const Location anchor = piece.firstBlock->location;
    // Each round takes the lowest corner and then removes its bit, so spots come out in row-major
    // order.
    for (BitBoard::Bits fits = bits_->Fits(shape); fits; fits &= fits - 1) {
        const int at = BitBoard::Lowest(fits);
        const int r = bits_->RowOf(at), c = bits_->ColumnOf(at);
        // A spot names the cell for the piece's first block, not the corner: corner (3, 2) with
        // that block at (0, 1) gives (3, 3).
        out.push_back({r + anchor.rowIndex, c + anchor.cloumnIndex, bits_->FullLinesWith(bits_->CellsAt(shape, r, c), hasSudoku)});
    }
}

void MainMap::CheckAllContainersCanMatch(const std::vector<BlockContainer*>& containers) {
    for (BlockContainer* c : containers)
        if (c) CheckContainerCanMatch(*c);
}

bool MainMap::CheckContainerCanPlaceByMatrix(const BlockMatrix& matrix) const {
    return bits_->Fits(bits_->ShapeOf(matrix)) != 0;
}

// Everything not filled counts as empty, including shadow cells and cells covered by a jigsaw
// piece; GetFilledMapBlocks returns the rest.
MainMap::CellList MainMap::GetEmptyMapBlocks() const {
    CellList out;
    for (const CellList& row : mapBlockList)
        for (BlockMap* c : row)
            if (c->blockState != BlockState::filled) out.push_back(c);
    return out;
}

MainMap::CellList MainMap::GetFilledMapBlocks() const {
    CellList out;
    for (const CellList& row : mapBlockList)
        for (BlockMap* c : row)
            if (c->blockState == BlockState::filled) out.push_back(c);
    return out;
}

float MainMap::GetEmptyPercent() const {
    // Guards the division before a board exists. The result is a fraction from 0 to 1: 27 filled
    // cells of 81 give about 0.67.
    if (maxRowCloumn <= 0) return 0;
    const int cells = maxRowCloumn * maxRowCloumn;
    return float(cells - bits_->FilledCount()) / float(cells);
}

float MainMap::GetFilledPercent() const {
    if (maxRowCloumn <= 0) return 0;
    return float(bits_->FilledCount()) / float(maxRowCloumn * maxRowCloumn);
}

// Tries the shape with its corner on blockMap by changing the real clear counts. On success the
// shape stays and its lines are cleared; on failure its cells go back to 0. The caller must have
// checked that it fits, since a count held there before would be lost.
bool MainMap::FindMakeClearBlock(BlockMap* blockMap, const BlockMatrix& matrix, int needClearCount,
                                 std::vector<CellList>* cleared) {
    CellList placed = GetCanMatchListByMatrix(blockMap, matrix);
    if (placed.empty()) return false;
    for (BlockMap* c : placed) c->SetClearCount(1);
    std::vector<CellList> complete;
    CheckFullFilledGetClearCount(&complete);
    // Only lines that this shape completes count; lines complete beforehand are not its doing.
    std::vector<CellList> lines;
    for (CellList& l : complete) {
        bool touches = false;
        for (BlockMap* c : l) touches = touches || Contains(placed, c);
        if (touches) lines.push_back(std::move(l));
    }
    // With needClearCount 0 this test cannot fail, so the shape is placed even if it completes
    // nothing.
    if (int(lines.size()) < needClearCount) {
        for (BlockMap* c : placed) c->SetClearCount(0);
        return false;
    }
    // A cell where a row and a column cross is cleared once.
    CellList distinct;
    for (const CellList& l : lines)
        for (BlockMap* c : l)
            if (!Contains(distinct, c)) distinct.push_back(c);
    for (BlockMap* c : distinct) c->MiniusClearCount(1);
    if (cleared) *cleared = std::move(lines);
    return true;
}

// Places the shape at a random fitting corner from emptyBlocks and returns that cell, or null if
// none will do. The counts are already changed on return, so the caller must not place it again.
BlockMap* MainMap::FindPlaceBlockRandomly(const BlockMatrix& matrix, const CellList& emptyBlocks, bool findClear) {
    std::vector<size_t> untried(emptyBlocks.size());
    for (size_t i = 0; i < untried.size(); ++i) untried[i] = i;
    while (!untried.empty()) {
        std::uniform_int_distribution<size_t> pick(0, untried.size() - 1);
        const size_t k = pick(random_);
        BlockMap* cell = emptyBlocks[untried[k]];
        // The last entry fills the gap and the list shrinks by one: picking index 1 of 0, 1, 2, 3
        // leaves 0, 3, 2. No entry is drawn twice, so the loop ends.
        untried[k] = untried.back();
        untried.pop_back();
        if (!cell || !CheckCanMatchByMatrix(cell, matrix)) continue;
        if (!findClear) {
            FindMakeClearBlock(cell, matrix, 0);
            return cell;
        }
        // Two lines are tried before one at the same cell; the failed first try has reset the
        // counts. The first cell that clears a line wins, even if an undrawn one could clear two.
        if (FindMakeClearBlock(cell, matrix, 2) || FindMakeClearBlock(cell, matrix, 1)) return cell;
    }
    return nullptr;
}

NF_LISTED_FIELDS_DEFINE(MainMap)
