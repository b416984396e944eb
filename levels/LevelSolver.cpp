/*
 * Plays levels on a real MainMap to find out whether they can be won, or for obstacle levels
 * whether the whole tray can be placed. Load sets up the board, pieces and items, and after that
 * Search, PlaceAll, RandomPlay and Replay make their moves through Apply and differ in how they
 * choose them. They share one board, so a move that is tried has to be undone with Restore, and
 * with a copy of items_ where items matter. Pieces still to place are bits of an unsigned mask,
 * and a round is won when progress reaches a target above zero.
 */
#include "levels/LevelSolver.h"

#include <algorithm>
#include <random>

#include "board/BlockMap.h"
#include "board/DataBlockStyles.h"
#include "board/MainMap.h"
#include "platform/engine/GameObject.h"

namespace {
constexpr int kSize = 9;

// In the clear set only rows and columns are cleared, so the 3 by 3 squares are left out.
bool ClearsSquares(LevelSet set) { return set != LevelSet::clear; }
}  // namespace

// ParseLevelSet compares against these names, so a renamed set is written and read alike. The "?"
// is reached only by a value outside the enum.
const char* LevelSetName(LevelSet set) {
    switch (set) {
        case LevelSet::collect:
            return "collect";
        case LevelSet::clear:
            return "clear";
        case LevelSet::obstacle:
            return "obstacle";
    }
    return "?";
}

// The match is exact, including case. When it fails, `set` keeps its old value.
bool ParseLevelSet(const std::string& text, LevelSet& set) {
    for (LevelSet s : {LevelSet::collect, LevelSet::clear, LevelSet::obstacle})
        if (text == LevelSetName(s)) {
            set = s;
            return true;
        }
    return false;
}

// The board is created once and reused; Load overwrites its cells for each level.
LevelSolver::LevelSolver() {
    root_ = engine::GameObject::Create("LevelSolverBoard");
    map_ = root_->AddComponent<MainMap>();
    map_->mapTransform = engine::GameObject::Create("Map", root_);
    map_->CreateMap(kSize, true);
}

LevelSolver::~LevelSolver() {
    if (root_) engine::GameObject::Destroy(root_);
}

// Starts a fresh round. The cells must be written before the items are read, because whether an
// item counts depends on its cell being filled.
void LevelSolver::Load(const DataLevelInfo& level, LevelSet set) {
    set_ = set;
    // The clear challenge switches the board's square clearing off.
    map_->hasSudoku = ClearsSquares(set);
    const auto& m = level.dataMap.mapInfo;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            // Cells that the level's grid does not reach are set to 0, which also wipes what the
            // previous level left there.
            const int v = r < int(m.size()) && c < int(m[r].size()) ? m[r][c] : 0;
            map_->mapBlockList[r][c]->SetClearCount(v);
        }
    pieces_.clear();
    for (const auto& [key, info] : level.containerInfos) {
        const BlockStyle* style = DataBlockStyles::Shared().FindStyle(info.styleId, "level solver");
        // A container without a usable style is left out, so piece numbers are indexes into the
        // kept pieces and may differ from the position in the level.
        if (!style || !style->matrix) continue;
        Piece p;
        p.styleId = info.styleId;
        p.matrix = style->matrix.get();
        p.blocks = p.matrix->BlockCount();
        p.shape = map_->bits().ShapeOf(*p.matrix);
        // The anchor is the first block in the top row of the matrix. Moves are reported by that
        // block, not by the matrix corner: with a top row of 0 1 1, corner (2, 3) is reported as
        // (2, 4).
        for (int j = 0; j < p.matrix->columns(); ++j)
            if ((*p.matrix)(0, j) == 1) {
                p.anchorColumn = j;
                break;
            }
        pieces_.push_back(p);
    }
    std::fill(std::begin(items_), std::end(items_), false);
    startTarget_ = 0;
    if (set == LevelSet::collect) {
        for (const auto& [key, loc] : level.dataMap.collectLocInfos) {
            // Level texts count from 1, so (1, 9) becomes row 0, column 8 and item index 8.
            const int r = loc.rowIndex - 1, c = loc.cloumnIndex - 1;
            BlockMap* cell = map_->GetCell(r, c);
            // Only a filled cell carries an item; a position written twice is one item.
            if (cell && cell->IsFilled() && !items_[r * kSize + c]) {
                items_[r * kSize + c] = true;
                ++startTarget_;
            }
        }
    } else if (set == LevelSet::clear) {
        // The filled cells at the start are the base of the target, and each placed piece later
        // adds its own blocks. Obstacle levels keep a target of 0, which the win tests never
        // accept.
        startTarget_ = int(map_->GetFilledMapBlocks().size());
    }
    positions_ = 0;
    path_.clear();
    // Keys in lost_ describe a position but not the set or the piece list, so they must not
    // outlive the level.
    lost_.clear();
}

// Counts are stored in 8 bits, so a clear count must not exceed 127.
void LevelSolver::Snapshot(Undo& u) const {
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) u.counts[r * kSize + c] = int8_t(map_->mapBlockList[r][c]->clearCount);
}

// Writes only the cells that changed. items_ is not part of Undo; callers for which items matter
// put them back themselves.
void LevelSolver::Restore(const Undo& u) {
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            BlockMap* cell = map_->mapBlockList[r][c];
            if (cell->clearCount != u.counts[r * kSize + c]) cell->SetClearCount(u.counts[r * kSize + c]);
        }
}

bool LevelSolver::Fits(const Piece& p, int r, int c) const { return map_->bits().FitsAt(p.shape, r, c); }

// The set bits are the matrix corners where the piece fits, numbered row * 9 + column.
BitBoard::Bits LevelSolver::Corners(const Piece& p) const { return map_->bits().Fits(p.shape); }

// Plays the piece with its matrix corner at (r, c), which must be a place where it fits. The
// change stays on the board and in items_ until the caller undoes it.
LevelSolver::Outcome LevelSolver::Apply(const Piece& p, int r, int c) {
    ++positions_;
    std::vector<MainMap::CellList> lines;
    map_->FindMakeClearBlock(map_->mapBlockList[r][c], *p.matrix, 0, &lines);
    Outcome o;
    o.lines = int(lines.size());
    for (const auto& line : lines)
        for (const BlockMap* cell : line) {
            bool& item = items_[cell->location.rowIndex * kSize + cell->location.cloumnIndex];
            // Dropping the flag at once makes an item count a single time when it lies in both a
            // cleared row and a cleared column: two lines, one item. It is taken with the first
            // line through it, whatever count the cell has left.
            if (item) {
                item = false;
                ++o.collected;
            }
        }
    return o;
}

// Once the earlier twin is placed its bit is gone, and the later one is tried in its turn.
bool LevelSolver::SameAsEarlier(unsigned remaining, int i) const {
    // Two waiting pieces of one shape are interchangeable: only the first is tried.
    for (int j = 0; j < i; ++j)
        if ((remaining & (1u << j)) && pieces_[j].styleId == pieces_[i].styleId) return true;
    return false;
}

void LevelSolver::CountEmpties(Empties& e) const {
    e = Empties{};
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (!map_->mapBlockList[r][c]->IsFilled()) {
                ++e.row[r];
                ++e.column[c];
                // Squares are numbered row by row: cell (4, 7) lies in square 1 * 3 + 2 = 5.
                ++e.square[(r / 3) * 3 + c / 3];
            }
}

// Tells without playing the move whether it fills a line. The piece must fit at (r0, c0): it then
// covers only empty cells, so a line is filled when the piece lays as many blocks in it as it has
// empties, such as 2 blocks in a row with 2 gaps.
bool LevelSolver::Completes(const Piece& p, int r0, int c0, const Empties& e) const {
    int row[kSize] = {}, column[kSize] = {}, square[kSize] = {};
    const BlockMatrix& m = *p.matrix;
    for (int i = 0; i < m.rows(); ++i)
        for (int j = 0; j < m.columns(); ++j)
            if (m(i, j) == 1) {
                ++row[r0 + i];
                ++column[c0 + j];
                ++square[((r0 + i) / 3) * 3 + (c0 + j) / 3];
            }
    for (int k = 0; k < kSize; ++k) {
        // The test for non-zero leaves out lines the piece does not touch; a full line has 0
        // empties and would otherwise match 0 blocks.
        if (row[k] && row[k] == e.row[k]) return true;
        if (column[k] && column[k] == e.column[k]) return true;
        if (map_->hasSudoku && square[k] && square[k] == e.square[k]) return true;
    }
    return false;
}

// The target is not stored because it follows from the rest: it is fixed in a collect level, and
// in a clear level it depends only on which pieces are already placed.
std::string LevelSolver::Key(unsigned remaining, int progress) const {
    // Bytes 0 to 80 hold the clear counts and 81 to 91 one bit per item, cell 80 being bit 0 of
    // byte 91. The last two bytes hold the remaining pieces and the progress.
    std::string key(81 + 81 / 8 + 4, '\0');
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            const int i = r * kSize + c;
            key[i] = char(map_->mapBlockList[r][c]->clearCount);
            if (items_[i]) key[81 + i / 8] = char(key[81 + i / 8] | (1 << (i % 8)));
        }
    key[key.size() - 2] = char(remaining);
    key[key.size() - 1] = char(progress);
    return key;
}

// Depth first, placements that clear something tried first; positions found lost are kept so
// that the same board reached in another order is not searched again.
bool LevelSolver::Search(unsigned remaining, int progress, int target) {
    // A win is noticed right after the move that brings it, so arriving here without pieces means
    // the round is lost.
    if (remaining == 0) return false;
    const std::string key = Key(remaining, progress);
    if (lost_.count(key)) return false;
    bool itemsBefore[81];
    std::copy(std::begin(items_), std::end(items_), itemsBefore);
    Undo undo;
    Snapshot(undo);
    struct Later {
        int piece, r, c;
    };
    std::vector<Later> later;
    // The first pass plays out moves that clear something and puts the others in `later`; the
    // second pass plays those. A win through clearing is thus met before the wide rest is
    // searched.
    for (int pass = 0; pass < 2; ++pass) {
        auto tryMove = [&](int i, int r, int c, bool firstPass) -> int {  // 1 won, 0 go on, -1 deferred
            const Piece& p = pieces_[i];
            const Outcome o = Apply(p, r, c);
            // Undone without searching deeper and played again in the second pass, so such a move
            // adds to positions_ twice.
            if (firstPass && o.lines == 0) {
                Restore(undo);
                std::copy(std::begin(itemsBefore), std::end(itemsBefore), items_);
                return -1;
            }
            int newTarget = target, newProgress = progress;
            if (set_ == LevelSet::collect) newProgress += o.collected;
            // Every block put down raises the target and each line brings 9. With 14 cells filled
            // at the start, a piece of 4 blocks makes the target 18, and completing two lines with
            // it wins.
            if (set_ == LevelSet::clear) {
                newTarget += p.blocks;
                newProgress += o.lines * kSize;
            }
            path_.push_back({i, p.styleId, r, c + p.anchorColumn});
            bool won = newTarget > 0 && newProgress >= newTarget;
            if (!won && set_ != LevelSet::obstacle) won = Search(remaining & ~(1u << i), newProgress, newTarget);
            // On a win nothing is undone: path_ keeps the winning moves in order through all
            // levels of the recursion, and the board stays as played until Solve resets it.
            if (won) return 1;
            path_.pop_back();
            Restore(undo);
            std::copy(std::begin(itemsBefore), std::end(itemsBefore), items_);
            return 0;
        };
        if (pass == 0) {
            // With one piece left only a placement that completes a line can change progress, so
            // the others are not played out.
            const bool last = (remaining & (remaining - 1)) == 0;
            Empties empties;
            if (last) CountEmpties(empties);
            for (int i = 0; i < int(pieces_.size()); ++i) {
                if (!(remaining & (1u << i)) || SameAsEarlier(remaining, i)) continue;
                // Each move is undone before the next, so the corners found first stay true.
                for (BitBoard::Bits f = Corners(pieces_[i]); f; f &= f - 1) {
                    // Bit 31, for example, is row 3, column 4. The loop step f &= f - 1 removes
                    // the bit just handled.
                    const int r = BitBoard::Lowest(f) / kSize, c = BitBoard::Lowest(f) % kSize;
                    if (last && !Completes(pieces_[i], r, c, empties)) continue;
                    const int res = tryMove(i, r, c, true);
                    if (res == 1) return true;
                    if (res == -1) later.push_back({i, r, c});
                }
            }
        } else {
            for (const Later& m : later)
                if (tryMove(m.piece, m.r, m.c, false) == 1) return true;
        }
    }
    // Recorded only after both passes have failed, so a key in lost_ stands for a fully searched
    // position.
    lost_.insert(key);
    return false;
}

// Looks for an order and places that get all the pieces down; lines cleared on the way may make
// room for later ones. Unlike in Search, no pieces left means success.
bool LevelSolver::PlaceAll(unsigned remaining) {
    if (remaining == 0) return true;
    // Progress plays no part in placing a tray, so 0 is used for it. Items need no undo here, as
    // Load sets them for collect levels only.
    const std::string key = Key(remaining, 0);
    if (lost_.count(key)) return false;
    Undo undo;
    Snapshot(undo);
    for (int i = 0; i < int(pieces_.size()); ++i) {
        if (!(remaining & (1u << i)) || SameAsEarlier(remaining, i)) continue;
        const Piece& p = pieces_[i];
        for (BitBoard::Bits f = Corners(p); f; f &= f - 1) {
            const int r = BitBoard::Lowest(f) / kSize, c = BitBoard::Lowest(f) % kSize;
            Apply(p, r, c);
            path_.push_back({i, p.styleId, r, c + p.anchorColumn});
            if (PlaceAll(remaining & ~(1u << i))) return true;
            path_.pop_back();
            Restore(undo);
        }
    }
    lost_.insert(key);
    return false;
}

// Plays one round with random moves and returns 1 for a win, 0 for a loss. The seed is raised for
// the next play, so one starting seed gives the same series of rounds with the same standard
// library. The caller has to reset the board afterwards.
int LevelSolver::RandomPlay(uint32_t& seed) {
    std::mt19937 rng(seed++);
    unsigned remaining = (1u << pieces_.size()) - 1;
    int progress = 0, target = startTarget_;
    struct Move {
        int piece, r, c;
    };
    std::vector<Move> moves;
    while (remaining) {
        moves.clear();
        for (int i = 0; i < int(pieces_.size()); ++i) {
            if (!(remaining & (1u << i))) continue;
            for (BitBoard::Bits f = Corners(pieces_[i]); f; f &= f - 1)
                moves.push_back({i, BitBoard::Lowest(f) / kSize, BitBoard::Lowest(f) % kSize});
        }
        // Pieces are left but none fits, so the round is lost.
        if (moves.empty()) return 0;
        // The draw is among placements, not pieces, so a piece that fits in 20 places is picked
        // ten times as often as one that fits in 2.
        const Move m = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
        const Outcome o = Apply(pieces_[m.piece], m.r, m.c);
        remaining &= ~(1u << m.piece);
        if (set_ == LevelSet::collect) progress += o.collected;
        if (set_ == LevelSet::clear) {
            target += pieces_[m.piece].blocks;
            progress += o.lines * kSize;
        }
        if (target > 0 && progress >= target) return 1;
    }
    return 0;
}

// Three stages, each starting from the loaded position: the full search, then for a winnable level
// a count of the first moves that still lead to a win, then the random plays.
SolveResult LevelSolver::Solve(const DataLevelInfo& level, LevelSet set, uint32_t seed, int plays) {
    SolveResult result;
    Load(level, set);
    result.target = startTarget_;
    // One bit per piece: 3 pieces give binary 111.
    const unsigned all = pieces_.size() >= 32 ? 0u : (1u << pieces_.size()) - 1;
    Undo start;
    Snapshot(start);
    bool itemsAtStart[81];
    std::copy(std::begin(items_), std::end(items_), itemsAtStart);
    // Must run after a successful search, which leaves its moves on the board. It also empties
    // path_, so the sequence is copied into the result before the call.
    auto reset = [&] {
        Restore(start);
        std::copy(std::begin(itemsAtStart), std::end(itemsAtStart), items_);
        path_.clear();
        lost_.clear();
    };

    if (set == LevelSet::obstacle) {
        result.trayPlaceable = PlaceAll(all);
        if (result.trayPlaceable) result.traySequence = path_;
    } else if (startTarget_ > 0) {
        result.winnable = Search(all, 0, startTarget_);
        if (result.winnable) result.sequence = path_;
    }
    reset();
    if (result.winnable) {
        // Lost positions stay known from move to move; wins are not kept, so each first move is
        // searched until its own win.
        for (int i = 0; i < int(pieces_.size()); ++i)
            for (BitBoard::Bits f = Corners(pieces_[i]); f; f &= f - 1) {
                const int r = BitBoard::Lowest(f) / kSize, c = BitBoard::Lowest(f) % kSize;
                // Twin pieces are not merged here, so two pieces of the same style each add their
                // own placements to both counts.
                ++result.firstMoves;
                const Outcome o = Apply(pieces_[i], r, c);
                int target = startTarget_, progress = 0;
                if (set == LevelSet::collect) progress += o.collected;
                if (set == LevelSet::clear) {
                    target += pieces_[i].blocks;
                    progress += o.lines * kSize;
                }
                // A first move that already wins needs no search. Otherwise the search goes on
                // with the tally this move has left.
                if (progress >= target || Search(all & ~(1u << i), progress, target)) ++result.winningFirstMoves;
                // Calling reset() here would also empty lost_ and throw away what the earlier
                // first moves have found out.
                Restore(start);
                std::copy(std::begin(itemsAtStart), std::end(itemsAtStart), items_);
                path_.clear();
            }
        lost_.clear();
    }
    // Random plays are judged by the target, so obstacle levels and levels with nothing to reach
    // get none, and result.plays is not set for them.
    if (set != LevelSet::obstacle && startTarget_ > 0) {
        for (int k = 0; k < plays; ++k) {
            result.wins += RandomPlay(seed);
            reset();
        }
        result.plays = plays;
    }
    // Counts the placements of all stages together, since reset() leaves positions_ alone.
    result.positions = positions_;
    return result;
}

// Plays a recorded sequence move by move on a freshly loaded level and returns true only if it
// ends in a win. Otherwise `problem`, which may be null, receives the reason, with moves counted
// from 1.
bool LevelSolver::Replay(const DataLevelInfo& level, LevelSet set, const std::vector<SolverMove>& moves,
                         std::string* problem) {
    Load(level, set);
    auto fail = [problem](std::string why) {
        if (problem) *problem = std::move(why);
        return false;
    };
    unsigned used = 0;
    int progress = 0, target = startTarget_;
    for (size_t k = 0; k < moves.size(); ++k) {
        const SolverMove& m = moves[k];
        const std::string which = "move " + std::to_string(k + 1);
        if (m.piece < 0 || m.piece >= int(pieces_.size())) return fail(which + ": the level has no piece " + std::to_string(m.piece));
        if (used & (1u << m.piece)) return fail(which + ": piece " + std::to_string(m.piece) + " is already placed");
        const Piece& p = pieces_[m.piece];
        // Turns the reported anchor column back into the matrix corner. Column 0 with an anchor of
        // 1 gives -1, which the range test below rejects before Fits is asked.
        const int r = m.row, c = m.column - p.anchorColumn;
        if (r < 0 || c < 0 || r >= kSize || c >= kSize || !Fits(p, r, c))
            return fail(which + ": piece " + std::to_string(m.piece) + " does not fit at (" + std::to_string(m.row) +
                        ", " + std::to_string(m.column) + ")");
        // Tested before the move is played, so the win has to come with the last move and not
        // earlier.
        if (target > 0 && progress >= target) return fail(which + ": the round was already won");
        const Outcome o = Apply(p, r, c);
        used |= 1u << m.piece;
        if (set == LevelSet::collect) progress += o.collected;
        if (set == LevelSet::clear) {
            target += p.blocks;
            progress += o.lines * kSize;
        }
    }
    // Only collect and clear levels have a target above 0, so only they can end in true here.
    if (target > 0 && progress >= target) return true;
    return fail("the moves end at " + std::to_string(progress) + " of " + std::to_string(target));
}
