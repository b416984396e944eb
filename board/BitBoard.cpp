/*
 * Answers where a piece fits and which lines it completes by shifting and masking whole-board bit
 * sets. Reset builds the masks for one board size, Set keeps the cell states current, and ShapeOf
 * turns a matrix into bit offsets that the fit tests add to a corner's index. Those offsets hold
 * for one row length, so a shape must be made again after the size changes.
 */
#include "board/BitBoard.h"

void BitBoard::Reset(int size) {
    *this = BitBoard();
    // The board was cleared just above, so a refused size leaves size_ at 0 and InBoard false
    // everywhere.
    if (size <= 0 || size > kMaxSize) return;
    size_ = size;
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            const Bits b = Bit(Index(r, c));
            rows_[r] |= b;
            columns_[c] |= b;
            all_ |= b;
        }
    Bits square = 0;
    if (size >= 3)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) square |= Bit(Index(r, c));
    // Row-major indexes add up, so one pattern serves each corner: on a 9 by 9 board, corner (1,
    // 2) shifts it by 11.
    for (int r = 0; r + 3 <= size; ++r)
        for (int c = 0; c + 3 <= size; ++c) squares_[Index(r, c)] = square << Index(r, c);
    for (int h = 0; h <= size; ++h)
        for (int w = 0; w <= size; ++w)
            for (int r = 0; r <= size - h && r < size; ++r)
                for (int c = 0; c <= size - w && c < size; ++c) corners_[h][w] |= Bit(Index(r, c));
}

void BitBoard::Set(int row, int column, BlockState state) {
    if (!InBoard(row, column)) return;
    const Bits b = Bit(Index(row, column));
    filled_ = state == BlockState::filled ? filled_ | b : filled_ & ~b;
    // halfFilled counts as occupied but not as filled, so a shadow doesn't block the fit tests.
    occupied_ = state != BlockState::unfilled ? occupied_ | b : occupied_ & ~b;
    shadow_ = state == BlockState::halfFilled ? shadow_ | b : shadow_ & ~b;
}

BitBoard::Shape BitBoard::ShapeOf(const BlockMatrix& matrix) const {
    Shape s;
    s.boardSize = size_;
    for (int i = 0; i < matrix.rows(); ++i)
        for (int j = 0; j < matrix.columns(); ++j) {
            if (matrix(i, j) != 1) continue;
            if (i >= size_ || j >= size_) {
                s.tooLarge = true;
                continue;
            }
            if (i + 1 > s.height) s.height = i + 1;
            if (j + 1 > s.width) s.width = j + 1;
            // Squares beyond the board were skipped above, which keeps count within the array.
            s.offsets[s.count++] = static_cast<uint8_t>(Index(i, j));
        }
    return s;
}

bool BitBoard::FitsAt(const Shape& s, int row, int column) const {
    if (s.tooLarge || s.boardSize != size_ || !InBoard(row, column)) return false;
    // Without this check an offset could wrap into the next row: at size 9, a width of 3 from
    // column 7 would reach column 0 below.
    if (row + s.height > size_ || column + s.width > size_) return false;
    const int at = Index(row, column);
    for (int k = 0; k < s.count; ++k)
        if (Test(filled_, at + s.offsets[k])) return false;
    return true;
}

BitBoard::Bits BitBoard::Fits(const Shape& s) const {
    if (s.tooLarge || s.boardSize != size_ || size_ == 0) return 0;
    // A corner fits when the cell under every square is free: shift the free set back by
    // each square's offset and keep the corners that stay free in all of them.
    const Bits free = all_ & ~filled_;
    // Starting from the corners that keep the box inside discards such wrapped matches. An empty
    // shape returns this set unchanged, filled cells included.
    Bits fits = corners_[s.height][s.width];
    for (int k = 0; k < s.count && fits; ++k) fits &= free >> s.offsets[k];
    return fits;
}


BitBoard::Bits BitBoard::CellsAt(const Shape& s, int row, int column) const {
    if (!InBoard(row, column)) return 0;
    const int at = Index(row, column);
    Bits cells = 0;
    for (int k = 0; k < s.count; ++k) cells |= Bit(at + s.offsets[k]);
    return cells & all_;
}

int BitBoard::FullLinesWith(Bits placed, bool squares) const {
    const Bits full = filled_ | (placed & all_);
    int lines = 0;
    // A cell can count more than once: completing a row and a column together adds 2.
    for (int i = 0; i < size_; ++i) lines += ((full & rows_[i]) == rows_[i]) + ((full & columns_[i]) == columns_[i]);
    if (squares && size_ % 3 == 0)
        for (int r = 0; r < size_; r += 3)
            for (int c = 0; c < size_; c += 3) {
                const Bits sq = squares_[Index(r, c)];
                lines += (full & sq) == sq;
            }
    return lines;
}
