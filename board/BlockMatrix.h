#pragma once
// A shape's 0/1 matrix indexed [row, column]: 1 marks a square that holds a block.
// Catalogue matrices are shared (never written); a turned piece gets a new one.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class BlockMatrix {
public:
    BlockMatrix() = default;
    BlockMatrix(int rows, int columns) : rows_(rows), columns_(columns), cells_(size_t(rows) * columns, 0) {}
    // Rows as text, top to bottom: {"111", "001"}.
    BlockMatrix(std::initializer_list<const char*> rows);

    // Dimension 0 is the row count, dimension 1 the column count.
    int GetLength(int dimension) const { return dimension == 0 ? rows_ : columns_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool empty() const { return rows_ == 0 || columns_ == 0; }

    int32_t operator()(int row, int column) const { return cells_[size_t(row) * columns_ + column]; }
    int32_t& operator()(int row, int column) { return cells_[size_t(row) * columns_ + column]; }

    // Number of 1s.
    int BlockCount() const;
    // "111/001", for logs and test messages.
    std::string ToString() const;

    bool operator==(const BlockMatrix&) const = default;

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<int32_t> cells_;
};

using BlockMatrixPtr = std::shared_ptr<const BlockMatrix>;
