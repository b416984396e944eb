/*
 * Pins the shape catalogue as data: its ids, difficulty classes, matrices and the way shapes turn
 * into one another. The tests read the single shared catalogue and do not modify it. Matrices are
 * compared through ToString, which writes rows from top to bottom with slashes between them.
 * Turning goes through BlockContainer::MatrixTransfer, so the family test checks the rotation code
 * along with the data.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/BlockContainer.h"
#include "board/DataBlockStyles.h"
#include "platform/engine/Log.h"

namespace {

// Dereferences the lookup directly, so the id must be from 1 to 43; FindStyle returns null for
// others.
const BlockStyle& Style(int id) { return *DataBlockStyles::Shared().FindStyle(id); }

TEST(ShapeCatalogue, HoldsFortyThreeShapesInIdOrderWithTheirClasses) {
    const auto& all = DataBlockStyles::Shared().GetAllStyles();
    ASSERT_EQ(all.size(), 43u);
    for (size_t i = 0; i < all.size(); ++i) {
        // Ids start at 1, so the shape at index 0 has id 1.
        EXPECT_EQ(all[i].id, int(i) + 1);
        ASSERT_TRUE(all[i].matrix);
        EXPECT_GT(all[i].matrix->BlockCount(), 0) << "shape " << all[i].id;
    }
    auto ids = [](const std::vector<BlockStyle>& list) {
        std::vector<int> out;
        for (auto& s : list) out.push_back(s.id);
        return out;
    };
    const DataBlockStyles& c = DataBlockStyles::Shared();
    // The three classes hold 11, 15 and 17 shapes. Together they make 43, with each id in exactly
    // one class.
    EXPECT_EQ(ids(c.GetEasyLevelStyles()), (std::vector<int>{1, 2, 3, 6, 7, 12, 13, 14, 15, 40, 41}));
    EXPECT_EQ(ids(c.GetMediumStyles()), (std::vector<int>{4, 8, 10, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 36, 38}));
    EXPECT_EQ(ids(c.GetHardStyles()),
              (std::vector<int>{5, 9, 11, 21, 22, 28, 29, 30, 31, 32, 33, 34, 35, 37, 39, 42, 43}));
    EXPECT_EQ(&c.GetAllStyles(), &c.allBlockStyles) << "the list itself, not a copy";
}

// A few matrices written out, the ones that are easy to get wrong.
TEST(ShapeCatalogue, MatricesAsDrawn) {
    const std::map<int, std::string> drawn = {
        {5, "11111"},        {9, "1/1/1/1/1"},     {11, "010/111/010"}, {13, "01/11"},
        {16, "111/001"},     {20, "100/100/111"},  {26, "111/010"},     {32, "101/111"},
        {36, "110/011"},     {37, "01/11/10"},     {40, "10/01"},       {43, "001/010/100"},
    };
    for (auto& [id, rows] : drawn) EXPECT_EQ(Style(id).matrix->ToString(), rows) << "shape " << id;
    for (auto& s : DataBlockStyles::Shared().GetAllStyles())
        EXPECT_NE(s.matrix->ToString(), "111/111/111") << "no filled 3 by 3 square in the catalogue";
}

TEST(ShapeCatalogue, OnlyOneTenAndElevenAreQuarterTurnSymmetric) {
    std::set<int> symmetric;
    for (auto& s : DataBlockStyles::Shared().GetAllStyles()) {
        BlockContainer probe;
        // The symmetry check is given nothing but the matrix; the probe has no slot and is never
        // initialised.
        probe.originMatrix = s.matrix;
        if (probe.CheckSymmetry()) symmetric.insert(s.id);
    }
    EXPECT_EQ(symmetric, (std::set<int>{1, 10, 11}));
}

// One clockwise quarter turn of each entry is another entry of the same family.
TEST(ShapeCatalogue, QuarterTurnFamilies) {
    // Families are closed loops of two or four, such as 12, 15, 14, 13 and back to 12. For a
    // single turn, 37 is 01/11/10; its columns read from the bottom up give 110/011, which is 36.
    // Shapes 1, 10 and 11 are absent because they turn into themselves.
    const std::map<int, int> next = {
        {2, 6},   {6, 2},   {3, 7},   {7, 3},   {4, 8},   {8, 4},   {5, 9},   {9, 5},   {12, 15}, {15, 14},
        {14, 13}, {13, 12}, {16, 19}, {19, 18}, {18, 17}, {17, 16}, {20, 23}, {23, 22}, {22, 21}, {21, 20},
        {24, 27}, {27, 26}, {26, 25}, {25, 24}, {28, 31}, {31, 30}, {30, 29}, {29, 28}, {32, 35}, {35, 34},
        {34, 33}, {33, 32}, {36, 37}, {37, 36}, {38, 39}, {39, 38}, {40, 41}, {41, 40}, {42, 43}, {43, 42},
    };
    for (auto& [from, to] : next) {
        BlockMatrixPtr turned = BlockContainer::MatrixTransfer(Style(from).matrix);
        EXPECT_EQ(turned->ToString(), Style(to).matrix->ToString()) << from << " turned should be " << to;
    }
}

TEST(ShapeCatalogue, UnknownIdIsRefusedWithALoggedError) {
    // Must exist before the lookups so that it catches their errors.
    engine::LogCapture log;
    // Covers both ends: 0 is just below the first id and 44 just above the last.
    for (int id : {0, -3, 44, 1000}) {
        EXPECT_EQ(DataBlockStyles::Shared().FindStyle(id, "level text"), nullptr) << id;
    }
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Unknown shape id 44 in level text"));
    EXPECT_NE(DataBlockStyles::Shared().FindStyle(43), nullptr);
}

}  // namespace
