#pragma once
// Running the game executable from an end-to-end test: the command line's output goes to a log
// file, read back whole once the process has ended.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

struct GameRun {
    int rc = -1;  // the exit code; -1 when the process did not exit (a signal)
    std::string output;
};

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline GameRun RunLogged(const std::string& cmd, const std::filesystem::path& log) {
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(log)};
}

}  // namespace e2e
