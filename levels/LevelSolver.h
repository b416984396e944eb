#pragma once
// Decides whether a challenge level can be won with the pieces it deals, playing them on a
// real board (MainMap) so that fits and clears are the game's own.
//
// The round it plays is the challenge round with the dealt pieces only: every piece waits in
// the tray at once and may go in any order, unturned, with no refill, hold slot or props. A
// collect round counts each item cell once when a cleared line takes it; a clear round's target
// is the filled cells at the start plus every block placed, and each cleared line adds nine
// (squares do not clear there). The round is won as soon as progress reaches the target and is
// lost when no waiting piece fits; a target of 0 can never be won.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/BitBoard.h"
#include "levels/DataLevelInfo.h"

class MainMap;
class BlockMatrix;
namespace engine {
class GameObject;
}

enum class LevelSet { collect, clear, obstacle };

const char* LevelSetName(LevelSet set);
// "collect", "clear", "obstacle"; false for anything else.
bool ParseLevelSet(const std::string& text, LevelSet& set);

struct SolverMove {
    int piece = 0;   // position in the level's piece list = tray slot
    int styleId = 0;
    int row = 0;     // the cell under the piece's anchor square (first square of its top row)
    int column = 0;
    bool operator==(const SolverMove&) const = default;
};

struct SolveResult {
    bool winnable = false;
    std::vector<SolverMove> sequence;  // one winning sequence when winnable
    int target = 0;                    // at the start (the clear target grows with each block)
    uint64_t positions = 0;            // positions searched
    // Difficulty: of `plays` plays that pick uniformly among every waiting piece and every cell
    // it fits, `wins` won. Harder levels win fewer.
    int plays = 0;
    int wins = 0;
    double WinShare() const { return plays > 0 ? double(wins) / plays : 0.0; }
    // Exact: of every first move (a waiting piece on a cell it fits), how many still lead to a win.
    int firstMoves = 0;
    int winningFirstMoves = 0;
    // Obstacle levels: there is an order in which every dealt piece can be placed.
    bool trayPlaceable = false;
    std::vector<SolverMove> traySequence;
};

class LevelSolver {
public:
    // Needs a running engine::App (the board is a scene object).
    LevelSolver();
    ~LevelSolver();
    LevelSolver(const LevelSolver&) = delete;
    LevelSolver& operator=(const LevelSolver&) = delete;

    SolveResult Solve(const DataLevelInfo& level, LevelSet set, uint32_t seed = 1, int plays = 400);

    // Plays `moves` from the start of the level; true when the round is won by the last of them
    // (and not before). `problem` says which move failed and why.
    bool Replay(const DataLevelInfo& level, LevelSet set, const std::vector<SolverMove>& moves,
                std::string* problem = nullptr);

    MainMap& board() { return *map_; }

private:
    struct Piece {
        int styleId = 0;
        const BlockMatrix* matrix = nullptr;
        int anchorColumn = 0;  // column of the first square of the matrix's top row
        int blocks = 0;
        BitBoard::Shape shape;  // the matrix on the solver's board, made once
    };
    struct Undo {
        int8_t counts[81];
    };
    struct Empties {
        int row[9] = {}, column[9] = {}, square[9] = {};
    };
    struct Outcome {
        int lines = 0;
        int collected = 0;
    };

    void Load(const DataLevelInfo& level, LevelSet set);
    void Snapshot(Undo& u) const;
    void Restore(const Undo& u);
    // Places piece p with its matrix corner at (r, c) (the caller knows it fits).
    Outcome Apply(const Piece& p, int r, int c);
    bool Fits(const Piece& p, int r, int c) const;
    // Every matrix corner where p fits now, as cell bits (lowest first is row by row).
    BitBoard::Bits Corners(const Piece& p) const;
    bool Search(unsigned remaining, int progress, int target);
    bool PlaceAll(unsigned remaining);
    std::string Key(unsigned remaining, int progress) const;
    bool SameAsEarlier(unsigned remaining, int i) const;
    void CountEmpties(Empties& e) const;
    // Whether placing p there fills the last empty cells of a row, column or (where squares
    // clear) square.
    bool Completes(const Piece& p, int r0, int c0, const Empties& e) const;
    int RandomPlay(uint32_t& state);

    engine::GameObject* root_ = nullptr;
    MainMap* map_ = nullptr;
    LevelSet set_ = LevelSet::collect;
    std::vector<Piece> pieces_;
    bool items_[81] = {};
    int startTarget_ = 0;
    uint64_t positions_ = 0;
    std::vector<SolverMove> path_;
    std::unordered_set<std::string> lost_;
};
