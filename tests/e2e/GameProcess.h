#pragma once
// Running the game executable from an end-to-end test: the command line's output goes to a log
// file, read back whole once the process has ended.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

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

// A scratch folder per test, kept when the test failed so its logs and screenshots can be read,
// and headless runs of the game on input scripts from inside it: a script's `state out/x.json`
// and `screenshot` paths land there.
class ScriptRunTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) std::filesystem::remove_all(dir, ec);
    }

    // One run on the store in `data`; each run keeps its own script and log files.
    GameRun RunScript(const std::filesystem::path& data, const std::string& script, int seed,
                      const std::string& options = "") {
        const std::string n = std::to_string(++runs_);
        const std::filesystem::path file = dir / ("script" + n + ".txt"), log = dir / ("log" + n + ".txt");
        std::ofstream(file) << script;
        const std::string cmd = "cd '" + dir.string() + "' && SDL_AUDIODRIVER=dummy '" NF_BINARY_DIR
                                "/ninefold' --headless --seed " + std::to_string(seed) + " --data-dir '" + data.string() +
                                "' --script '" + file.string() + "' " + options + " > '" + log.string() + "' 2>&1";
        return RunLogged(cmd, log);
    }
    // What `state out/NAME.json` wrote.
    nlohmann::json State(const std::string& name) {
        std::ifstream in(dir / "out" / (name + ".json"));
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << name;
        return j;
    }

private:
    int runs_ = 0;
};

}  // namespace e2e
