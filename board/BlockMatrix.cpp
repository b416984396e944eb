/*
 * Builds a shape's matrix from rows of text and reduces it to a count or a string, its cells lying
 * row after row in one array.
 */
#include "board/BlockMatrix.h"

#include <cstring>

BlockMatrix::BlockMatrix(std::initializer_list<const char*> rows) {
    rows_ = static_cast<int>(rows.size());
    columns_ = rows_ ? static_cast<int>(std::strlen(*rows.begin())) : 0;
    cells_.assign(size_t(rows_) * columns_, 0);
    int r = 0;
    for (const char* text : rows) {
        // The first row sets the width: a shorter row leaves its remaining cells at 0, a longer
        // one is cut off.
        for (int c = 0; c < columns_ && text[c]; ++c) (*this)(r, c) = text[c] == '1' ? 1 : 0;
        ++r;
    }
}

int BlockMatrix::BlockCount() const {
    int n = 0;
    for (int32_t v : cells_) n += v == 1;
    return n;
}

std::string BlockMatrix::ToString() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) {
        if (r) out += '/';
        for (int c = 0; c < columns_; ++c) out += (*this)(r, c) == 1 ? '1' : '0';
    }
    return out;
}
