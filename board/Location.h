#pragma once
// A grid coordinate: a board cell or a square of a piece's shape matrix.
// Row 0 is the top row, column 0 the left column.
#include <compare>
#include <cstdint>

struct Location {
    int32_t rowIndex = 0;
    int32_t cloumnIndex = 0;

    constexpr Location() = default;
    constexpr Location(int32_t row, int32_t column) : rowIndex(row), cloumnIndex(column) {}
    constexpr bool operator==(const Location&) const = default;
    constexpr auto operator<=>(const Location&) const = default;  // row, then column

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("rowIndex", self.rowIndex);
        v("cloumnIndex", self.cloumnIndex);
    }
};
