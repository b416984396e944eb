#pragma once
// A bit mirror of the board's cell states: one bit per cell, row-major (bit row * size +
// column), in three sets: filled, occupied (any state but unfilled) and shadow
// (halfFilled). The fit tests and the line checks become a few shifts and masks of one
// 128-bit word instead of walks over the cell objects. Boards up to 11 by 11 fit.
#include <cstdint>

#include "board/BlockMatrix.h"
#include "board/BlockState.h"

class BitBoard {
public:
    using Bits = unsigned __int128;
    static constexpr int kMaxSize = 11;
    static constexpr int kMaxCells = kMaxSize * kMaxSize;

    // The squares of a matrix laid by corner, as bit offsets on a board of one size.
    // height and width reach the last row and column that hold a square, so empty
    // trailing rows of a matrix do not keep it off the edge.
    struct Shape {
        int height = 0;
        int width = 0;
        int count = 0;
        int boardSize = 0;
        bool tooLarge = false;  // a square lies beyond the board from any corner
        uint8_t offsets[kMaxCells];  // the first `count` are set
    };

    BitBoard() = default;
    explicit BitBoard(int size) { Reset(size); }

    // Every cell unfilled. Sizes outside 0..kMaxSize give a board without cells.
    void Reset(int size);
    int size() const { return size_; }
    bool InBoard(int row, int column) const {
        return row >= 0 && column >= 0 && row < size_ && column < size_;
    }

    void Set(int row, int column, BlockState state);
    bool IsFilled(int row, int column) const { return InBoard(row, column) && Test(filled_, Index(row, column)); }
    bool IsOccupied(int row, int column) const {
        return InBoard(row, column) && Test(occupied_, Index(row, column));
    }
    Bits filled() const { return filled_; }
    Bits occupied() const { return occupied_; }
    Bits shadow() const { return shadow_; }
    Bits all() const { return all_; }
    int FilledCount() const { return Count(filled_); }

    Shape ShapeOf(const BlockMatrix& matrix) const;
    // The shape with its corner on (row, column) covers no filled cell and stays inside.
    bool FitsAt(const Shape& shape, int row, int column) const;
    // Every corner cell where the shape fits, as a set of cell bits.
    Bits Fits(const Shape& shape) const;
    // The cells the shape covers with its corner on (row, column), which the caller knows fits.
    Bits CellsAt(const Shape& shape, int row, int column) const;
    // Rows, columns and, with `squares`, the 3 by 3 squares of the board's grid (sizes a
    // multiple of 3) that are wholly filled once the `placed` cells are filled too.
    int FullLinesWith(Bits placed, bool squares) const;

    Bits RowMask(int row) const { return InBoard(row, 0) ? rows_[row] : Bits(0); }
    Bits ColumnMask(int column) const { return InBoard(0, column) ? columns_[column] : Bits(0); }
    // The 3 by 3 block with its corner on (row, column); none if it leaves the board.
    Bits SquareMask(int row, int column) const { return InBoard(row, column) ? squares_[Index(row, column)] : Bits(0); }
    // No cell of the mask is unfilled (a shadow counts, as for the drag's clear check).
    bool Complete(Bits mask) const { return mask && (occupied_ & mask) == mask; }

    int Index(int row, int column) const { return row * size_ + column; }
    int RowOf(int index) const { return index / size_; }
    int ColumnOf(int index) const { return index % size_; }

    static Bits Bit(int index) { return Bits(1) << index; }
    static bool Test(Bits bits, int index) { return (bits >> index) & 1; }
    static int Count(Bits bits) {
        return __builtin_popcountll(uint64_t(bits)) + __builtin_popcountll(uint64_t(bits >> 64));
    }
    // Index of the lowest set bit; -1 for none.
    static int Lowest(Bits bits) {
        const uint64_t lo = uint64_t(bits);
        if (lo) return __builtin_ctzll(lo);
        const uint64_t hi = uint64_t(bits >> 64);
        return hi ? 64 + __builtin_ctzll(hi) : -1;
    }

private:
    int size_ = 0;
    Bits filled_ = 0;
    Bits occupied_ = 0;
    Bits shadow_ = 0;
    Bits all_ = 0;
    Bits rows_[kMaxSize] = {};
    Bits columns_[kMaxSize] = {};
    // squares_[index]: the 3 by 3 block with its corner on that cell (none where it
    // would leave the board); the drag asks for every square on each step.
    Bits squares_[kMaxCells] = {};
    // corners_[h][w]: the corner cells from which an h by w box stays on the board.
    Bits corners_[kMaxSize + 1][kMaxSize + 1] = {};
};
