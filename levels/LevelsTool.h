#pragma once
// The level designers' command line (ninefold-levels): checks level texts with the game's
// own reader and prints a level's board and pieces.
//   check FILE...   every fault as FILE:LINE: message; exit code 1 when any file has one
//   show FILE       the board and the pieces of one level
//   tutorial DIR    writes the tutorial levels made by TutorialLevelDesign
//   generate --set obstacle|collect|clear --first N --count K --seed S [--out DIR] [--force]
//                   writes levels N to N+K-1 of a set, the same ones for the same seed
//   solve [--seeds N] FILE...
//                   whether each level can be won with its pieces, a winning sequence and a
//                   difficulty figure; obstacle levels: whether the first tray can be placed, and
//                   how often a simple player wins the score challenge on it over N seeds
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class LevelsTool {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFaults = 1;
    static constexpr int kExitUsage = 2;

    // args without the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // Number of files with faults (unreadable and empty files count).
    static int Check(const std::vector<std::string>& files, std::ostream& out);
    static int Show(const std::string& file, std::ostream& out);
    static int Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    // Number of files that are unreadable or, for collect and clear levels, not winnable.
    static int Solve(const std::vector<std::string>& files, std::ostream& out, int seeds = kDefaultSeeds);

    // One score challenge round on an obstacle level (its text) with the random draws of a seed.
    struct ScoreRound {
        bool won = false;
        int score = 0;
        int moves = 0;
    };
    using ScorePlayer = std::function<ScoreRound(const std::string& levelText, uint32_t seed)>;
    // The player lives above this layer: the tool's entry point hands it in. Without one,
    // obstacle levels get no win rate.
    static void SetScorePlayer(ScorePlayer player);
    static constexpr int kDefaultSeeds = 10;
    static constexpr int kMaxSeeds = 1000;
    // A whole decimal number within [lo, hi] (clamped, with a note on err); false when the text
    // is not a number at all.
    static bool ParseNumber(const std::string& text, long long lo, long long hi, long long& value,
                            const std::string& name, std::ostream& err);
    static void Usage(std::ostream& out);
};
