#pragma once
// The level designers' command line (ninefold-levels): checks level texts with the game's
// own reader and prints a level's board and pieces.
//   check FILE...   every fault as FILE:LINE: message; exit code 1 when any file has one
//   show FILE       the board and the pieces of one level
//   tutorial DIR    writes the tutorial levels made by TutorialLevelDesign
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
    static void Usage(std::ostream& out);
};
