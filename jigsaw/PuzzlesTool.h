#pragma once
// The puzzle makers' command line (ninefold-puzzles):
//   cut PICTURE --level N --seed S [--pieces K] [--out DIR]
//       cuts the finished picture PICTURE (a PNG file or a sprite name) into puzzle N, checks it
//       with the game's validator and writes DIR/P_levelN.json (default assets/Config/PuzzleLevels)
//   table [--puzzles DIR] [--csv FILE]
//       rewrites the level table from the puzzle files of DIR
//       (default assets/StreamingAssets/JigsawLevelConfig.csv)
//   check FILE...
//       validates puzzle files; exit code 1 when any is refused
#include <iosfwd>
#include <string>
#include <vector>

class PuzzlesTool {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFaults = 1;
    static constexpr int kExitUsage = 2;
    static constexpr const char* kDefaultPuzzleDir = "assets/Config/PuzzleLevels";
    static constexpr const char* kDefaultTable = "assets/StreamingAssets/JigsawLevelConfig.csv";

    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static void Usage(std::ostream& out);
};
