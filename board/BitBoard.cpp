#include "board/BitBoard.h"

void BitBoard::Reset(int size) {
    *this = BitBoard();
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
            s.offsets[s.count++] = static_cast<uint8_t>(Index(i, j));
        }
    return s;
}

bool BitBoard::FitsAt(const Shape& s, int row, int column) const {
    if (s.tooLarge || s.boardSize != size_ || !InBoard(row, column)) return false;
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
    Bits fits = corners_[s.height][s.width];
    for (int k = 0; k < s.count && fits; ++k) fits &= free >> s.offsets[k];
    return fits;
}

