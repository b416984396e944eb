// The four shipped tutorial levels: made by the design, readable, and such that the guide's
// acceptance rule lets exactly the drops through that clear every filled cell.
#include "board/BlockSounds.h"
#include "tutorial/TutorialFixture.h"

#include <set>
#include <sstream>

#include "levels/LevelsTool.h"
#include "levels/TutorialLevelDesign.h"

namespace {

std::string ShippedPath(int n) {
    return std::string(NF_SOURCE_DIR) + "/assets/Config/TutorialsLevels/TutorialsLevel" + std::to_string(n) + ".txt";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(TutorialLevels, TheShippedTextsAreTheDesignsAndPassTheCheck) {
    for (int i = 0; i < TutorialLevelDesign::kStepCount; ++i) {
        const std::string path = ShippedPath(i + 1);
        EXPECT_EQ(ReadAll(path), TutorialLevelDesign::Text(i)) << path << ": run ninefold-levels tutorial";
        std::ostringstream out;
        EXPECT_EQ(LevelsTool::Check({path}, out), 0) << out.str();
    }
}

TEST(TutorialLevels, TheDesignMatchesTheGuidesHints) {
    const auto& steps = TutorialLevelDesign::Steps();
    ASSERT_EQ(int(steps.size()), GameTutorial::kStepCount);
    // Steps 1 and 2 light the centre cell: the piece must cover it.
    for (int i : {1, 2}) {
        auto cells = TutorialLevelDesign::TargetCells(steps[i]);
        EXPECT_NE(std::find(cells.begin(), cells.end(), Location(4, 4)), cells.end()) << "step " << i;
    }
    // Step 3 lights rows 3-5 of column 3 and row 5 of columns 4 and 5; one tap turns shape 21
    // into that L (shape 20).
    const auto& last = steps[3];
    EXPECT_EQ(last.shapeId, 21);
    EXPECT_EQ(last.clockwiseTurns, 1);
    EXPECT_EQ(*TutorialLevelDesign::TurnedMatrix(last), *DataBlockStyles::Shared().FindStyle(20)->matrix);
    auto cells = TutorialLevelDesign::TargetCells(last);
    std::sort(cells.begin(), cells.end(), [](Location a, Location b) {
        return std::pair(a.rowIndex, a.cloumnIndex) < std::pair(b.rowIndex, b.cloumnIndex);
    });
    const std::vector<Location> lit = {Location(3, 3), Location(4, 3), Location(5, 3), Location(5, 4), Location(5, 5)};
    EXPECT_EQ(cells, lit);
}

// Every orientation of the step's piece at every cell of the step's board: wherever it
// fits, the guide's rule accepts the drop exactly when the drop leaves the board empty.
TEST_F(TutorialFixture, OnEveryStepTheRuleMeansTheDropClearsEverything) {
    for (int step = 0; step < GameTutorial::kStepCount; ++step) {
        round->LoadLevel(step);
        ASSERT_EQ(Tray().size(), 1u) << "step " << step;
        const int shape = Tray()[0]->id;
        const int filledAtStart = Filled();
        ASSERT_GT(filledAtStart, 0);
        BlockMatrixPtr m = DataBlockStyles::Shared().FindStyle(shape)->matrix;
        int fits = 0;
        std::set<std::vector<std::pair<int, int>>> accepted;  // distinct drops, by the cells covered
        for (int turns = 0; turns < 4; ++turns, m = BlockContainer::MatrixTransfer(m)) {
            for (int r = 0; r < 9; ++r)
                for (int c = 0; c < 9; ++c) {
                    round->LoadLevel(step);
                    engine::GameObject* slot = engine::GameObject::Create("Candidate", root);
                    BlockContainer* piece = BlockContainer::Create(slot);
                    ASSERT_TRUE(piece->Init(BlockStyle(shape, m)));
                    piece->MatchingAtCell(*map, Cell(r, c));
                    const MainMap::CompletedLines lines = map->CheckFullFilled(piece->matchingMapBlocks);
                    if (!piece->isMatch) {
                        engine::GameObject::Destroy(slot);
                        continue;
                    }
                    ++fits;
                    const bool rule = GameTutorial::ClearsEnough(lines, *map);
                    std::vector<std::pair<int, int>> covered;
                    for (const BlockMap* cell : piece->matchingMapBlocks)
                        covered.emplace_back(cell->location.rowIndex, cell->location.cloumnIndex);
                    std::sort(covered.begin(), covered.end());
                    piece->Match(BlockSounds::Silent());
                    map->ClearBlocks(lines);
                    const bool cleared = Filled() == 0;
                    EXPECT_EQ(rule, cleared) << "step " << step << ", shape " << shape << " turned " << turns
                                             << " times, anchor on " << r << "," << c;
                    if (rule) accepted.insert(covered);
                    engine::GameObject::Destroy(slot);
                    app.Run(1);
                }
        }
        EXPECT_GT(fits, 1) << "step " << step << ": the piece fits in more than one place";
        EXPECT_EQ(accepted.size(), 1u) << "step " << step << ": exactly the intended drop is accepted";
    }
}

// The intended drop of each step, as the player makes it: accepted, the board empties.
TEST_F(TutorialFixture, TheIntendedDropOfEachStepSolvesIt) {
    round->beforeMatchGameCB = [this] { round->CheckDropClearsBoard(); };
    for (int step = 0; step < GameTutorial::kStepCount; ++step) {
        const auto& design = TutorialLevelDesign::Steps()[step];
        round->LoadLevel(step);
        ASSERT_EQ(Tray().size(), 1u);
        BlockContainer* piece = Tray()[0];
        EXPECT_EQ(piece->id, design.shapeId);
        for (int t = 0; t < design.clockwiseTurns; ++t) {
            piece->RotateInClockWise(BlockSounds::Silent());
            RunSeconds(0.3f);
        }
        // The anchor is the first square of the turned shape's top row.
        BlockMatrixPtr m = TutorialLevelDesign::TurnedMatrix(design);
        int anchorColumn = 0;
        while ((*m)(0, anchorColumn) == 0) ++anchorColumn;
        const size_t before = guide.nextSteps.size();
        ASSERT_TRUE(DropAt(piece, design.topLeft.rowIndex, design.topLeft.cloumnIndex + anchorColumn)) << "step " << step;
        EXPECT_EQ(Filled(), 0) << "step " << step;
        EXPECT_EQ(guide.nextSteps.size(), before + 1) << "step " << step;
        RunSeconds(1.0f);
    }
}
