// ninefold-puzzles: cuts pictures into jigsaw puzzles and writes the level table.
#include <iostream>
#include <string>
#include <vector>

#include "jigsaw/PuzzlesTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return PuzzlesTool::Run(args, std::cout, std::cerr);
}
