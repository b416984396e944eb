// Scoring: the points of one placement by lines and strike, and what the round shows.
#include <set>

#include "RoundFixture.h"
#include "rules/GameScore.h"
#include "rules/RoundRandom.h"

namespace {

struct ClearCase {
    int lines;
    bool strike;
    int lowest, highest, step;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.lines << " lines" << (c.strike ? ", strike" : ""); }

class ScoreByLines : public ::testing::TestWithParam<ClearCase> {};

// Every value of the range turns up in a large seeded sample, and nothing outside it.
TEST_P(ScoreByLines, DrawsTheWholeRangeAndNothingElse) {
    const ClearCase c = GetParam();
    engine::Random::SetSeed(77);
    GameScore score(0);
    std::set<int> seen;
    int total = 0;
    for (int i = 0; i < 3000; ++i) {
        const int p = score.GetScoreCanClear(c.lines, c.strike);
        total += p;
        ASSERT_EQ(p % c.step, 0) << p;
        seen.insert(p);
    }
    EXPECT_EQ(*seen.begin(), c.lowest);
    EXPECT_EQ(*seen.rbegin(), c.highest);
    EXPECT_EQ(int(seen.size()), (c.highest - c.lowest) / c.step + 1);
    EXPECT_EQ(score.GetCurrentScore(), total);
}

INSTANTIATE_TEST_SUITE_P(Table, ScoreByLines,
                         ::testing::Values(ClearCase{1, false, 20, 25, 1}, ClearCase{1, true, 30, 37, 1},
                                           ClearCase{2, false, 80, 100, 4}, ClearCase{2, true, 120, 148, 4},
                                           ClearCase{3, false, 120, 150, 6}, ClearCase{3, true, 180, 222, 6},
                                           ClearCase{4, false, 160, 200, 8}));

TEST(GameScoreTest, NoClearAddsTheSquaresAndSectionRoundsDown) {
    GameScore score(1200);
    EXPECT_EQ(score.GetScoreNotClear(5), 5);
    EXPECT_EQ(score.GetCurrentScore(), 1205);
    struct {
        int score, section;
    } cases[] = {{1234, 1200}, {99, 0}, {100, 100}, {0, 0}, {12599, 12500}};
    for (auto c : cases) {
        score.SetCurrentScore(c.score);
        EXPECT_EQ(score.GetSetionMinScore(), c.section) << c.score;
    }
}

TEST(RoundRandomTest, SameSeedSameDraws) {
    std::vector<int> a, b;
    RoundRandom::SetSeed(5);
    for (int i = 0; i < 50; ++i) a.push_back(RoundRandom::Range(0, 100));
    RoundRandom::SetSeed(5);
    for (int i = 0; i < 50; ++i) b.push_back(RoundRandom::Range(0, 100));
    EXPECT_EQ(a, b);
    EXPECT_EQ(RoundRandom::Range(3, 3), 3);
    EXPECT_EQ(RoundRandom::Range(4, 2), 4);
}

}  // namespace

using RoundScoreTest = RoundFixture;

TEST_F(RoundScoreTest, PlacingWithoutClearAddsItsSquares) {
    Deal({5, 1, 1});
    Drop(TrayPiece(5), 4, 0);
    EXPECT_EQ(mode->GetCurrentScore(), 5);
    RunSeconds(0.5f);
    EXPECT_TRUE(effects.shown.empty());
    EXPECT_FALSE(mode->inStriking);
}

TEST_F(RoundScoreTest, FirstSingleRowShowsScoreNumberWhereThePieceEnteredTheLine) {
    FillRow(2, {4});
    Deal({1, 1, 1});
    const engine::Vec3 flag = Cell(2, 4)->transform().position();
    Drop(TrayPiece(1), 2, 4);
    const int points = mode->GetCurrentScore();
    EXPECT_GE(points, 20);
    EXPECT_LE(points, 25);
    // The drag's lines are spent by the drop long before the effect plays.
    EXPECT_TRUE(mode->DragLines().empty());
    EXPECT_TRUE(effects.shown.empty());
    RunSeconds(0.3f);
    ASSERT_EQ(effects.shown.size(), 1u);
    EXPECT_EQ(effects.shown[0].kind, "score");
    EXPECT_EQ(effects.shown[0].score, points);
    EXPECT_FLOAT_EQ(effects.shown[0].position.x, flag.x);
    EXPECT_FLOAT_EQ(effects.shown[0].position.y, flag.y);
}

TEST_F(RoundScoreTest, RowAndColumnTogetherShowComboTimesFour) {
    FillRow(0, {0});
    FillColumn(0, {0});
    Deal({1, 1, 1});
    Drop(TrayPiece(1), 0, 0);
    const int points = mode->GetCurrentScore();
    EXPECT_EQ(points % 4, 0);
    EXPECT_GE(points, 80);
    EXPECT_LE(points, 100);
    RunSeconds(0.3f);
    ASSERT_EQ(effects.shown.size(), 1u);
    EXPECT_EQ(effects.shown[0].kind, "combo");
    EXPECT_EQ(effects.shown[0].combo, 2);
    EXPECT_EQ(effects.shown[0].score, points);
}

TEST_F(RoundScoreTest, SingleSquareShowsItsNumberOverTheCentreCell) {
    for (int r = 3; r < 6; ++r)
        for (int c = 3; c < 6; ++c)
            if (!(r == 3 && c == 3)) Fill(r, c);
    Deal({1, 1, 1});
    const engine::Vec3 centre = Cell(4, 4)->transform().position();
    Drop(TrayPiece(1), 3, 3);
    RunSeconds(0.3f);
    ASSERT_EQ(effects.shown.size(), 1u);
    EXPECT_EQ(effects.shown[0].kind, "score");
    EXPECT_FLOAT_EQ(effects.shown[0].position.x, centre.x);
    EXPECT_FLOAT_EQ(effects.shown[0].position.y, centre.y);
}

TEST_F(RoundScoreTest, ClearSoundFollowsLinesAndStrike) {
    struct {
        int clearCount;
        int strikeTimes;
        int clips;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 0, 5, {}},
        {2, 0, 5, {"combo"}},
        {1, 0, 5, {"strike0"}},
        {1, 3, 5, {"strike3"}},
        {1, 7, 5, {"strike4"}},  // beyond the list: its last clip
        {1, 2, 0, {}},           // no clips: silent, no out-of-range pick
    };
    for (auto& c : cases) {
        sounds.played.clear();
        sounds.clips = c.clips;
        mode->SetLastClearLines(c.clearCount);
        mode->strikeTimes = c.strikeTimes;
        mode->PlayClearAudioCilpByType();
        EXPECT_EQ(sounds.played, c.expected) << c.clearCount << " lines, strike " << c.strikeTimes;
    }
}

// The number shown follows the points scored at the drop, even when the strike grows
// between the drop and the effect 0.2 s later.
TEST_F(RoundScoreTest, EffectMatchesTheScoreOfItsDrop) {
    FillRow(0, {0});
    FillRow(3, {0});
    FillRow(6, {0});
    Deal({1, 1, 1});
    Drop(TrayPiece(1), 0, 0);  // first clear: the window has run out
    RunSeconds(1.0f);
    Drop(TrayPiece(1), 3, 0);  // strike becomes 1 some 0.2 s from now
    RunSeconds(0.1f);
    const int before = mode->GetCurrentScore();
    ASSERT_EQ(mode->strikeTimes, 0);
    Drop(TrayPiece(1), 6, 0);  // scored without the bonus
    const int points = mode->GetCurrentScore() - before;
    EXPECT_LE(points, 25);
    RunSeconds(0.15f);
    ASSERT_EQ(mode->strikeTimes, 1) << "the strike grew before this drop's effect";
    ASSERT_EQ(effects.shown.size(), 2u);
    RunSeconds(0.1f);
    ASSERT_EQ(effects.shown.size(), 3u);
    EXPECT_EQ(effects.shown[2].kind, "score");
    EXPECT_EQ(effects.shown[2].score, points);
}

// The mode hears each placement's points once, with or without a clear, after the round's
// own score took them.
TEST_F(RoundScoreTest, EachPlacementsPointsReachTheModeOnce) {
    Deal({5, 1, 1});
    Drop(TrayPiece(5), 4, 0);  // five squares, no clear
    const int plain = mode->GetCurrentScore();
    FillRow(0, {0});
    Drop(TrayPiece(1), 0, 0);  // completes row 0
    const int cleared = mode->GetCurrentScore() - plain;
    ASSERT_GT(cleared, 1);
    EXPECT_EQ(mode->scored, (std::vector<int>{plain, cleared}));
}
