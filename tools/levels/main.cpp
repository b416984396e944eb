// ninefold-levels: the level designers' check and preview of level texts.
#include <iostream>
#include <string>
#include <vector>

#include "levels/LevelsTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return LevelsTool::Run(args, std::cout, std::cerr);
}
