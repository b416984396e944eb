// The spawner's weight sets, section lists, both plans, and the tray's loading and refresh.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "RoundFixture.h"
#include "platform/engine/Log.h"
#include "rules/ContainersWeight.h"
#include "ui/GameObjectPool.h"

namespace {

// One row pairs a player's history with the class and the section list it must give. The sections
// are running totals of the class weights in percent: weights 0.6, 0.3 and 0.1 give 60, 90, 100.
struct ClassCase {
    const char* name;
    FakeHistory history;
    LevelDifficulty difficulty;
    std::vector<int32_t> sections;
};

// GoogleTest finds this overload by argument type and names a failing row with it; without it the
// row would be dumped as raw bytes.
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

class SectionsByHistory : public ::testing::TestWithParam<ClassCase> {};

TEST_P(SectionsByHistory, ClassAndSectionList) {
    const ClassCase& c = GetParam();
    auto& spawner = BlockContainerSpawnManager::Instance();
    // The history has to be set before the weights are built, because NewContainerWeight picks the
    // class from it.
    spawner.SetScoreHistory(&c.history);
    spawner.NewContainerWeight();
    EXPECT_EQ(spawner.GetLevelDifficulty(), c.difficulty);
    EXPECT_EQ(spawner.probabilitySectionList, c.sections);
    // Freshly built sections are the player's own list, so no score shift may be flagged yet.
    EXPECT_FALSE(spawner.change);
    // The spawner is a singleton that outlives this test, so the pointer to the row's history is
    // taken back.
    spawner.SetScoreHistory(nullptr);
}

// Nine records are one short of what HasTenRecords asks for. The average of 20000 would mean
// hard_2, so getting easy shows that the average is ignored until the tenth record.
FakeHistory NineGreatScores() {
    FakeHistory h;
    h.scores.assign(9, 20000);
    return h;
}

// Neighbouring averages pin each class bound from both sides. 1500 and 4000 still belong to the
// lower class, while 8000 and 12000 already belong to the higher one, so the comparisons are not
// all of the same kind.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionsByHistory,
    ::testing::Values(ClassCase{"new player", FakeHistory{}, LevelDifficulty::easy, {60, 90, 100}},
                      ClassCase{"nine records", NineGreatScores(), LevelDifficulty::easy, {60, 90, 100}},
                      ClassCase{"avg 1500", FakeHistory::Average(1500), LevelDifficulty::veryEasy, {70, 90, 100}},
                      ClassCase{"avg 1501", FakeHistory::Average(1501), LevelDifficulty::easy, {60, 90, 100}},
                      ClassCase{"avg 4000", FakeHistory::Average(4000), LevelDifficulty::easy, {60, 90, 100}},
                      ClassCase{"avg 4001", FakeHistory::Average(4001), LevelDifficulty::standard, {50, 75, 100}},
                      ClassCase{"avg 7999", FakeHistory::Average(7999), LevelDifficulty::standard, {50, 75, 100}},
                      ClassCase{"avg 8000", FakeHistory::Average(8000), LevelDifficulty::hard_1, {40, 70, 100}},
                      ClassCase{"avg 11999", FakeHistory::Average(11999), LevelDifficulty::hard_1, {40, 70, 100}},
                      ClassCase{"avg 12000", FakeHistory::Average(12000), LevelDifficulty::hard_2, {30, 70, 100}}),
    [](const auto& info) {
        // GoogleTest test names may hold only letters, digits and underscores, so "avg 1500"
        // becomes "avg_1500". The row names must also stay distinct after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ContainersWeightTest, AverageUsesIntegerDivision) {
    FakeHistory h = FakeHistory::Average(1500);
    h.scores[0] = 1509;  // sum 15009: the average 1500.9 is 1500, still veryEasy
    ContainersWeight w(h);
    // Kept as a fraction, 1500.9 would lie above the 1500 bound and the class would be easy.
    EXPECT_EQ(w.levelDifficulty, LevelDifficulty::veryEasy);
}

TEST(ContainersWeightTest, AddAndMinusRespectTheirBounds) {
    FakeHistory h = FakeHistory::Average(5000);
    ContainersWeight w(h);  // standard 0.5 / 0.25 / 0.25
    // This must be a copy: GetWeightList returns a reference to the live table, which the calls
    // below change.
    const std::vector<float> saved = w.GetWeightList();
    // AddWeight returns the part that did not fit under the bound: 0.25 + 0.9 = 1.15, so the
    // weight stops at 1.0 and 0.15 is left over. An addition that fits, like the next one (0.25 +
    // 0.25), returns 0.
    EXPECT_FLOAT_EQ(w.AddWeight(1, 0.9f, 1.0f), 0.15f);
    EXPECT_FLOAT_EQ(w.GetWeight(1), 1.0f);
    EXPECT_FLOAT_EQ(w.AddWeight(2, 0.25f, 1.0f), 0.0f);
    // MinusWeight returns the other quantity, the part really taken: only 0.5 is there, so asking
    // for 0.7 takes 0.5 and leaves 0. Swapping the two meanings would break any code that moves
    // weight between classes.
    EXPECT_FLOAT_EQ(w.MinusWeight(0, 0.7f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(w.GetWeight(0), 0.0f);
    w.GetWeightList() = saved;  // the table is shared: put it back
    EXPECT_FLOAT_EQ(w.MinusWeight(0, 0.2f, 0.0f), 0.2f);
    // Put back a second time, since the last MinusWeight lowered the shared table again and later
    // tests read it.
    w.GetWeightList() = saved;
}

}  // namespace

// The sections are built from the new player's weights, not the previous game's.
TEST(SpawnerTest, NewContainerWeightUsesThePlayersCurrentClass) {
    auto& spawner = BlockContainerSpawnManager::Instance();
    // The two players are chosen to differ in all weights: an average of 13000 gives hard_2, no
    // records gives easy. Sections left over from the first player would therefore show up at
    // once.
    FakeHistory strong = FakeHistory::Average(13000), fresh;
    spawner.SetScoreHistory(&strong);
    spawner.NewContainerWeight();
    ASSERT_EQ(spawner.probabilitySectionList, (std::vector<int32_t>{30, 70, 100}));
    spawner.SetScoreHistory(&fresh);
    spawner.NewContainerWeight();
    EXPECT_EQ(spawner.probabilitySectionList, (std::vector<int32_t>{60, 90, 100}));
    // The weights are compared as well as the sections, so a list built from one class beside a
    // table of another is caught.
    EXPECT_EQ(spawner.GetWeights(), (std::vector<float>{0.6f, 0.3f, 0.1f}));
    spawner.SetScoreHistory(nullptr);
}

namespace {

// One row gives a player average, a round score, the expected chance of a shift, and the section
// lists without and with it. Where the chance is 0 the shifted list is empty, so even a single
// shift fails the comparison with it.
struct ShiftCase {
    int average;
    int score;
    int chance;  // percent of refills that shift
    std::vector<int32_t> normal, shifted;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << "average " << c.average << ", score " << c.score; }

class ScoreShift : public ::testing::TestWithParam<ShiftCase> {};

// Over a large seeded sample of refills the shift comes with its chance, always gives the
// same shifted list, and every refill without it restores the player's list.
TEST_P(ScoreShift, ShiftedSectionsComeWithTheirChanceAndAreRestored) {
    const ShiftCase c = GetParam();
    auto& spawner = BlockContainerSpawnManager::Instance();
    FakeHistory h = FakeHistory::Average(c.average);
    spawner.SetScoreHistory(&h);
    spawner.NewContainerWeight();
    // Copied after the weights are built and before the first refill, as the base each later
    // refill is measured against.
    const std::vector<float> weights = spawner.GetWeights();
    engine::Random::SetSeed(99);
    const int n = 20000;
    int shifted = 0;
    for (int i = 0; i < n; ++i) {
        spawner.Refresh(c.score);
        // The flag describes the latest Refresh only, so it is read before the next one and
        // decides which list must be in place.
        if (spawner.change) {
            ++shifted;
            ASSERT_EQ(spawner.probabilitySectionList, c.shifted);
        } else {
            ASSERT_EQ(spawner.probabilitySectionList, c.normal);
        }
        ASSERT_EQ(spawner.GetWeights(), weights) << "a shift must not outlive its step";
    }
    // With 20000 draws the standard deviation of a 60 percent share is about 0.0035, so 0.015
    // leaves more than four of them. The seed is fixed, so the outcome changes only when the code
    // or its order of draws does.
    EXPECT_NEAR(double(shifted) / n, c.chance / 100.0, 0.015);
    spawner.SetScoreHistory(nullptr);
}

// A shift takes weight from the first class and splits it between the other two. For {50, 75, 100}
// the shares are 50, 25, 25; moving 40 points makes them 10, 45, 45, hence {10, 55, 100}. Scores
// such as 5999 and 6000 sit on either side of the point where shifting starts for that player.
INSTANTIATE_TEST_SUITE_P(Table, ScoreShift,
                         ::testing::Values(ShiftCase{5000, 4999, 0, {50, 75, 100}, {}},
                                           ShiftCase{5000, 8500, 40, {50, 75, 100}, {10, 55, 100}},
                                           ShiftCase{5000, 12000, 60, {50, 75, 100}, {5, 53, 100}},
                                           ShiftCase{9000, 5999, 0, {40, 70, 100}, {}},
                                           ShiftCase{9000, 6000, 20, {40, 70, 100}, {30, 65, 100}},
                                           ShiftCase{13000, 6999, 0, {30, 70, 100}, {}},
                                           ShiftCase{13000, 12500, 60, {30, 70, 100}, {5, 57, 100}}));

}  // namespace

// Estimates how often plan 2 picks each class on the fixture's current board, by drawing many
// times without placing a piece.
class Plan2Odds : public RoundFixture {
protected:
    std::map<ContainerLevel, double> Sample(int n) {
        auto& spawner = BlockContainerSpawnManager::Instance();
        std::map<ContainerLevel, double> share;
        for (int i = 0; i < n; ++i) {
            // The class is read from the first entry of the returned list, which must therefore
            // not be empty.
            const auto* list = spawner.GetBlocksLevelByLeftSpaces(map);
            // Each draw adds 1/n, so the shares sum to 1 up to rounding. A class that was never
            // drawn has no entry here.
            share[list->front().level] += 1.0 / n;
        }
        return share;
    }
};

// The filled counts lie on both sides of the two bounds of the empty fraction e, so moving a bound
// by one cell fails a row.
TEST_F(Plan2Odds, ClassSharesFollowTheEmptyFraction) {
    struct Case {
        int filled;
        double easy, medium, hard;
    } cases[] = {
        {0, 0.40, 0.36, 0.24},   // e = 1.0
        {20, 0.40, 0.36, 0.24},  // e = 61/81 > 0.75
        {21, 0.30, 0.30, 0.40},  // e = 60/81, in (0.65, 0.75]
        {28, 0.30, 0.30, 0.40},  // e = 53/81
        {29, 0.60, 0.40, 0.00},  // e = 52/81 <= 0.65: never hard
        {60, 0.60, 0.40, 0.00},
    };
    engine::Random::SetSeed(2024);
    for (auto c : cases) {
        // Cell i is row i / 9, column i % 9, so 20 filled means rows 0 and 1 plus two cells of row
        // 2. The remaining cells are emptied explicitly, which makes each case independent of the
        // one before.
        for (int i = 0; i < 81; ++i) Cell(i / 9, i % 9)->SetClearCount(i < c.filled ? 1 : 0);
        auto share = Sample(40000);
        // Indexing the map creates a missing class with a share of 0, so a class that was never
        // drawn compares as 0.
        EXPECT_NEAR(share[ContainerLevel::easy], c.easy, 0.012) << c.filled << " filled";
        EXPECT_NEAR(share[ContainerLevel::medium], c.medium, 0.012) << c.filled << " filled";
        EXPECT_NEAR(share[ContainerLevel::hard], c.hard, 0.012) << c.filled << " filled";
        if (c.hard == 0) {
            // The tolerance above would still let through some 480 hard draws out of 40000; this
            // demands that there are none.
            EXPECT_EQ(share[ContainerLevel::hard], 0.0);
        }
    }
}

using SpawnTrayTest = RoundFixture;
using SpawnHoldTest = HoldSlotFixture;

TEST_F(SpawnTrayTest, WrongPlanYieldsNothing) {
    // The capture has to exist before the call, or the error line would be logged without being
    // recorded.
    engine::LogCapture log;
    mode->SpawnContainers(3);
    EXPECT_TRUE(Tray().empty());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Wrong spawnPlanIndex input!"));
}

// The round hands its own score to every refill: a high score shifts some refills toward
// harder classes, a round at 0 never does.
TEST_F(SpawnTrayTest, TheRoundsScoreShiftsItsRefills) {
    auto& spawner = BlockContainerSpawnManager::Instance();
    // The spawner already points at this member from SetUp, so assigning to it changes the player
    // without another SetScoreHistory. The weights still have to be rebuilt afterwards.
    history = FakeHistory::Average(5000);
    spawner.NewContainerWeight();
    engine::Random::SetSeed(7);
    for (int score : {0, 12000}) {
        // The score is written into the round itself and not passed to the spawner, so the test
        // fails if SpawnContainers stops handing it on.
        mode->gameScore->SetCurrentScore(score);
        int shifted = 0;
        for (int i = 0; i < 200; ++i) {
            mode->containerManager->ResetContainerList();
            mode->SpawnContainers(1);
            shifted += spawner.change ? 1 : 0;
        }
        // At 12000 about 120 of the 200 refills should shift. Asking for more than 60 leaves wide
        // room for chance, while a score that never arrives gives 0.
        if (score == 0) EXPECT_EQ(shifted, 0);
        else EXPECT_GT(shifted, 60) << "about 60 percent of refills shift at this score";
    }
}

TEST_F(SpawnTrayTest, EachPlanFillsEveryPositionFromTheCatalogue) {
    for (int plan : {1, 2}) {
        // The first plan's pieces are cleared out so that the second plan also starts with empty
        // slots.
        mode->containerManager->ResetContainerList();
        mode->SpawnContainers(plan);
        ASSERT_EQ(Tray().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Tray()[i]->gameObject()->parent(), map->spawnLocations[i].Get());
            EXPECT_GE(Tray()[i]->id, 1);
            EXPECT_LE(Tray()[i]->id, 43);
        }
    }
}

TEST_F(SpawnTrayTest, RecycledPiecesAreReusedFromThePool) {
    Deal({7, 7, 7});
    // Tray() returns a reference to the live list, so the pointers are copied before the reset
    // empties it.
    std::vector<BlockContainer*> first = Tray();
    mode->containerManager->ResetContainerList();
    Deal({7, 7, 7});
    // Only membership is checked: the pool may hand the three pieces back in another order.
    for (BlockContainer* p : Tray()) EXPECT_NE(std::find(first.begin(), first.end(), p), first.end());
}

// Filed by shape, the pool would keep a few pieces of every shape ever dealt; once it keeps
// enough for a tray, a free piece of another shape is rebuilt instead, and must then be in
// every way the piece of its new shape.
TEST_F(SpawnTrayTest, PoolRebuildsFreePiecesOnceItKeepsEnough) {
    auto& spawner = BlockContainerSpawnManager::Instance();
    GameObjectPool* pool = GameObjectPool::Instance();
    std::vector<int32_t> ids;
    // The expected square count of each shape comes from the catalogue's matrices, independent of
    // the pieces that are checked against it.
    std::map<int32_t, size_t> squares;
    for (const BlockStyle& s : spawner.allBlockStyles) {
        ids.push_back(s.id);
        squares[s.id] = size_t(s.matrix->BlockCount());
    }
    // The walk below must deal far more shapes than the pool keeps; with a small catalogue no
    // piece would ever need rebuilding and the test would prove nothing.
    ASSERT_GE(ids.size(), 3 * BlockContainerSpawnManager::kPooledPieces) << "the catalogue";
    // Each round deals three shapes not dealt before in this test. Writing the bound as i + 3
    // avoids an unsigned subtraction, and a remainder of one or two shapes is left out.
    for (size_t i = 0; i + 3 <= ids.size(); i += 3) {
        // The previous tray must go back first, since only free pieces can be rebuilt for the next
        // deal.
        mode->containerManager->ResetContainerList();
        Deal({ids[i], ids[i + 1], ids[i + 2]});
        ASSERT_EQ(Tray().size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            BlockContainer* piece = Tray()[k];
            const int32_t id = ids[i + k];
            SCOPED_TRACE("shape " + std::to_string(id));
            EXPECT_EQ(piece->id, id);
            EXPECT_EQ(piece->gameObject()->name, "BlockStyle" + std::to_string(id));
            EXPECT_EQ(piece->blocks.size(), squares[id]);
            size_t shown = 0;
            // The blocks list can have the right length while a square of the old shape is still
            // visible, so the active children are counted separately.
            for (const auto& child : piece->blockParent->children()) shown += child->activeSelf() ? 1 : 0;
            EXPECT_EQ(shown, squares[id]) << "no squares of the old shape shown";
            EXPECT_EQ(piece->gameObject()->parent(), map->spawnLocations[k].Get());
            // A missing key creates an empty list here, so a piece filed under its old shape ends
            // in a count of 0 and a failed expectation.
            const auto& filed = pool->cache[std::to_string(id)];
            EXPECT_EQ(std::count_if(filed.begin(), filed.end(), [&](const auto& r) { return r.Get() == piece->gameObject(); }), 1)
                << "filed under its shape";
        }
        EXPECT_LE(spawner.PooledPieceCount(), BlockContainerSpawnManager::kPooledPieces);
    }
    // Every pooled piece is filed once, under the shape it has now.
    std::map<const engine::GameObject*, int> seen;
    for (const auto& [key, list] : pool->cache)
        for (const auto& ref : list)
            if (auto* piece = ref.Get() ? ref.Get()->GetComponent<BlockContainer>() : nullptr) {
                EXPECT_EQ(key, std::to_string(piece->id));
                // The count runs across all keys, so a piece filed under both its old and its new
                // shape reaches 2 and fails.
                EXPECT_EQ(++seen[ref.Get()], 1);
            }
    // A rebuilt piece covers the cells of its new shape when dropped.
    BlockContainer* piece = Tray()[0];
    // Read before the drop, since the piece may leave the tray and be recycled once it is placed.
    const int32_t id = piece->id;
    Drop(piece, 2, 2);
    EXPECT_EQ(map->GetFilledMapBlocks().size(), squares[id]);
}

struct LoadCase {
    const char* name;
    std::vector<int32_t> ids;
    // When empty, the pieces take the slots in order; otherwise entry i is the slot index for
    // piece i.
    std::vector<int32_t> locIds;
    int32_t held;
    std::vector<int32_t> expectTray;  // ids in tray order
    const char* logged;               // fragment of the logged line, or ""
};

TEST_F(SpawnTrayTest, LoadContainersDealsWhatIsValid) {
    // An invalid entry costs only its own piece: {4, 99, 6} deals 4 and 6. Surplus ids are cut
    // off, and a short list is not filled up, so one id gives a tray of one.
    const LoadCase cases[] = {
        {"one id, three positions", {12}, {}, -1, {12}, "1 piece ids for 3 tray positions"},
        {"five ids", {1, 2, 3, 4, 5}, {}, -1, {1, 2, 3}, "5 piece ids for 3 tray positions"},
        {"exact", {4, 5, 6}, {}, -1, {4, 5, 6}, ""},
        {"by index", {8, 9}, {2, 0}, -1, {8, 9}, ""},
        {"unknown id", {4, 99, 6}, {}, -1, {4, 6}, "no shape with id 99"},
        {"bad slot index", {4, 5}, {1, 7}, -1, {4}, "tray position 7 does not exist"},
        {"held piece without a slot", {4, 5, 6, 2}, {}, 2, {4, 5, 6}, "without a hold slot"},
    };
    for (const LoadCase& c : cases) {
        mode->containerManager->ResetContainerList();
        // A new capture for each case, so a line logged by an earlier row cannot satisfy this one.
        engine::LogCapture log;
        DataMapInfo info;
        info.containersId = c.ids;
        info.containerLocIds = c.locIds;
        info.extraContainerId = c.held;
        // No hold slot is passed, which is what makes the last row drop its held piece.
        mode->containerManager->LoadContainers(info, map->spawnLocations, nullptr);
        std::vector<int32_t> got;
        for (BlockContainer* p : Tray()) got.push_back(p->id);
        EXPECT_EQ(got, c.expectTray) << c.name;
        // An empty fragment skips the check; it does not demand a silent log.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        }
    }
    // By index: the first listed position gets the first id.
    mode->containerManager->ResetContainerList();
    DataMapInfo info;
    info.containersId = {8, 9};
    info.containerLocIds = {2, 0};
    mode->containerManager->LoadContainers(info, map->spawnLocations, nullptr);
    EXPECT_EQ(Tray()[0]->gameObject()->parent(), map->spawnLocations[2].Get());
    EXPECT_EQ(Tray()[1]->gameObject()->parent(), map->spawnLocations[0].Get());
}

TEST_F(SpawnTrayTest, NothingValidDealsAFreshTray) {
    // Both ways of having nothing to deal: no ids at all, and ids that are all unknown. Either
    // must end in three pieces, not an empty tray.
    for (std::vector<int32_t> ids : {std::vector<int32_t>{}, std::vector<int32_t>{0, 77}}) {
        mode->containerManager->ResetContainerList();
        engine::LogCapture log;
        DataMapInfo info;
        info.containersId = ids;
        mode->containerManager->LoadContainers(info, map->spawnLocations, nullptr);
        EXPECT_EQ(Tray().size(), 3u);
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "a fresh tray is dealt"));
    }
}

TEST_F(SpawnTrayTest, PositionsByName) {
    DataMapInfo info;
    info.containerLocationsName = std::vector<std::string>{"SpawnLocation2", "SpawnLocation1"};
    info.containersId = {3, 7};
    // The names only select which slots are used. The ids are then handed out in slot order, so 3
    // goes to slot 1 and 7 to slot 2 although SpawnLocation2 is named first.
    mode->containerManager->LoadContainers(info, map->spawnLocations, nullptr);
    ASSERT_EQ(Tray().size(), 2u);
    // Tray order, not the order of the names.
    EXPECT_EQ(Tray()[0]->gameObject()->parent(), map->spawnLocations[1].Get());
    EXPECT_EQ(Tray()[1]->gameObject()->parent(), map->spawnLocations[2].Get());
}

TEST_F(SpawnHoldTest, HeldPieceGoesIntoTheSlot) {
    DataMapInfo info;
    // Shape 2 is both in the tray and held. Only the last entry may go to the hold slot, so
    // matching by shape alone would move the wrong piece.
    info.containersId = {2, 3, 7, 2};
    info.extraContainerId = 2;
    mode->containerManager->LoadContainers(info, map->spawnLocations, slot);
    std::vector<int32_t> got;
    for (BlockContainer* p : Tray()) got.push_back(p->id);
    EXPECT_EQ(got, (std::vector<int32_t>{2, 3, 7, 2}));
    BlockContainer* held = Tray().back();
    EXPECT_EQ(held->blockArea, BlockArea::extraArea);
    EXPECT_EQ(held->gameObject()->parent(), slot->extraLocation.Get());
    EXPECT_FALSE(slot->GetEmpty());
}

// Saved trays as SaveMapData writes them (tray pieces in tray order with their slots, the held
// piece last): every piece comes back to the slot it was saved in, also when other slots or the
// hold slot hold the same shape.
TEST_F(SpawnHoldTest, EverySavedPieceComesBackToItsOwnSlot) {
    struct Layout {
        const char* name;
        // A held piece stands last in ids and has no entry in locIds, which is then one shorter.
        std::vector<int32_t> ids, locIds;
        int32_t held;
        std::array<int32_t, 3> slots;  // the shape in each tray slot, -1 empty
    };
    // In the third row ids 5, 2, 5 go to slots 1, 2, 0, giving 5, 5, 2, and the fourth piece is
    // held. In the last row slot 7 does not exist, so the 5 is dropped while both 4s keep their
    // places.
    const Layout layouts[] = {
        {"held twin of slot 0", {5, 3, 5}, {0, 1}, 5, {5, 3, -1}},
        {"held twin of the last slot", {2, 7, 2}, {2, 0}, 2, {7, -1, 2}},
        {"three of a kind and a stranger", {5, 2, 5, 5}, {1, 2, 0}, 5, {5, 5, 2}},
        {"tray twins, no held piece", {5, 5, 3}, {2, 0, 1}, -1, {5, 3, 5}},
        {"held piece of its own shape", {9, 4, 1, 6}, {1, 0, 2}, 6, {4, 9, 1}},
        {"a lost slot drops only its own piece", {5, 4, 4}, {7, 1}, 4, {-1, 4, -1}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        mode->containerManager->ResetContainerList();
        // The hold slot is reset along with the tray, so that no layout starts with the slot still
        // taken.
        slot->Init();
        DataMapInfo info;
        info.containersId = l.ids;
        info.containerLocIds = l.locIds;
        info.extraContainerId = l.held;
        mode->containerManager->LoadContainers(info, map->spawnLocations, slot);
        std::array<int32_t, 3> slots{-1, -1, -1};
        int32_t held = -1;
        for (BlockContainer* p : Tray()) {
            if (p->blockArea == BlockArea::extraArea) {
                // Checked before the assignment, so a second piece in the hold slot is reported
                // and does not silently replace the first.
                EXPECT_EQ(held, -1) << "one held piece";
                held = p->id;
                continue;
            }
            for (size_t i = 0; i < slots.size(); ++i)
                if (p->gameObject()->parent() == map->spawnLocations[i].Get()) slots[i] = p->id;
        }
        EXPECT_EQ(slots, l.slots);
        EXPECT_EQ(held, l.held);
    }
}

TEST_F(SpawnHoldTest, RefreshPressedTwiceWithinItsAnimationIsRefusedOnce) {
    Deal({1, 2, 3}, 5);
    BlockContainer* held = Tray().back();
    ASSERT_EQ(held->blockArea, BlockArea::extraArea);
    // A copy of the tray pieces without the held one, which is last; the refresh replaces these
    // and must leave the held piece alone.
    std::vector<BlockContainer*> before(Tray().begin(), Tray().end() - 1);
    int done = 0;
    EXPECT_TRUE(mode->containerManager->RefreshContainers(map->spawnLocations, 2, 0, [&] { ++done; }));
    RunSeconds(0.2f);
    EXPECT_LT(before[0]->transform().localPosition().x, 0.0f) << "pieces slide out";
    RunSeconds(0.3f);  // 0.5 s: new pieces are in, the animation still runs
    // The callback runs when the new pieces are in, before the animation is over, so a caller must
    // not take it as leave to refresh again.
    EXPECT_EQ(done, 1);
    // The refused call passes a counting callback too; done still being 1 at the end shows that a
    // refused request never runs it.
    EXPECT_FALSE(mode->containerManager->RefreshContainers(map->spawnLocations, 2, 0, [&] { ++done; }));
    ASSERT_EQ(Tray().size(), 4u);
    EXPECT_EQ(Tray().back(), held) << "the held piece survives a refresh";
    EXPECT_EQ(held->blockArea, BlockArea::extraArea);
    // The old pieces are inactive while the new ones are shown, so the new tray is made of other
    // objects.
    for (BlockContainer* old : before) EXPECT_FALSE(old->gameObject()->activeSelf());
    RunSeconds(0.3f);  // 0.8 s: over
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(mode->containerManager->IsRefreshing());
    // Once the animation is over a refresh is accepted again, and the callback may be null.
    EXPECT_TRUE(mode->containerManager->RefreshContainers(map->spawnLocations, 2, 0, nullptr));
}

TEST_F(SpawnTrayTest, RefreshThatLeavesNothingFittingEndsTheRound) {
    // One free cell is enough for the single squares dealt next, so the round is still alive
    // before the refresh.
    FillAllBut({{0, 0}});
    Deal({1, 1, 1});
    // Deal does not set the state, and RunSeconds steps the mode only while it is playing or
    // complete.
    mode->gameState = GameState::playing;
    // Fill the last hole so that no new piece can fit.
    Fill(0, 0);
    // Reloading only starts the refresh; the new pieces and the fit test that ends the round come
    // while the frames below run.
    ASSERT_TRUE(mode->ReloadContainerList(2));
    RunSeconds(0.5f);
    EXPECT_EQ(mode->gameState, GameState::complete);
}
