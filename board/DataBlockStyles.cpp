/*
 * Fills the shape catalogue from a table of text rows and answers lookups by id or by difficulty.
 * The constructor turns each set of rows into a shared const matrix, so copies of an entry, such
 * as those Filter returns, point at the same cells. Shared hands out one catalogue for the whole
 * program.
 */
#include "board/DataBlockStyles.h"

#include <string>

#include "platform/engine/Log.h"

namespace {

struct Entry {
    int32_t id;
    ContainerLevel level;
    std::initializer_list<const char*> rows;
};

constexpr ContainerLevel E = ContainerLevel::easy;
constexpr ContainerLevel M = ContainerLevel::medium;
constexpr ContainerLevel H = ContainerLevel::hard;

}  // namespace

DataBlockStyles::DataBlockStyles() {
    const Entry table[] = {
        {1, E, {"1"}},
        {2, E, {"11"}},
        {3, E, {"111"}},
        {4, M, {"1111"}},
        {5, H, {"11111"}},
        {6, E, {"1", "1"}},
        {7, E, {"1", "1", "1"}},
        {8, M, {"1", "1", "1", "1"}},
        {9, H, {"1", "1", "1", "1", "1"}},
        {10, M, {"11", "11"}},
        {11, H, {"010", "111", "010"}},
        {12, E, {"10", "11"}},
        {13, E, {"01", "11"}},
        {14, E, {"11", "01"}},
        {15, E, {"11", "10"}},
        {16, M, {"111", "001"}},
        {17, M, {"11", "10", "10"}},
        {18, M, {"100", "111"}},
        {19, M, {"01", "01", "11"}},
        {20, M, {"100", "100", "111"}},
        {21, H, {"001", "001", "111"}},
        {22, H, {"111", "001", "001"}},
        {23, M, {"111", "100", "100"}},
        {24, M, {"010", "111"}},
        {25, M, {"01", "11", "01"}},
        {26, M, {"111", "010"}},
        {27, M, {"10", "11", "10"}},
        {28, H, {"010", "010", "111"}},
        {29, H, {"001", "111", "001"}},
        {30, H, {"111", "010", "010"}},
        {31, H, {"100", "111", "100"}},
        {32, H, {"101", "111"}},
        {33, H, {"11", "01", "11"}},
        {34, H, {"111", "101"}},
        {35, H, {"11", "10", "11"}},
        {36, M, {"110", "011"}},
        {37, H, {"01", "11", "10"}},
        {38, M, {"011", "110"}},
        {39, H, {"10", "11", "01"}},
        {40, E, {"10", "01"}},
        {41, E, {"01", "10"}},
        {42, H, {"100", "010", "001"}},
        {43, H, {"001", "010", "100"}},
    };
    allBlockStyles.reserve(std::size(table));
    for (const Entry& e : table)
        allBlockStyles.emplace_back(e.id, e.level, std::make_shared<const BlockMatrix>(e.rows));
}

// Returns the address of an entry inside the list, so the pointer is good only while the catalogue
// lives and its list is unchanged. An id such as 0 or 44 matches nothing and yields null, which
// callers have to test.
const BlockStyle* DataBlockStyles::FindStyle(int32_t id, const char* source) const {
    for (const BlockStyle& s : allBlockStyles)
        if (s.id == id) return &s;
    engine::Log::Error(std::string("Unknown shape id ") + std::to_string(id) + " in " + source +
                       " (valid ids are 1 to 43); the piece is skipped");
    return nullptr;
}

const DataBlockStyles& DataBlockStyles::Shared() {
    // A local static is built once, on the first call, even when several threads arrive together.
    static const DataBlockStyles catalogue;
    return catalogue;
}

// The copies keep the catalogue's order: easy starts with ids 1, 2, 3, 6, 7. No table row is
// undefine, so that level gives an empty list.
std::vector<BlockStyle> DataBlockStyles::Filter(ContainerLevel level) const {
    std::vector<BlockStyle> out;
    for (const BlockStyle& s : allBlockStyles)
        if (s.level == level) out.push_back(s);
    return out;
}
