// The game process as a whole: its command line, stopping by signal in every kind of run, and
// one game per data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/DataDirLock.h"
#include "tests/e2e_process/GameProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Starts the real game binary through GameProcess and judges it from outside, by exit code, ending
// signal, captured output and the files in its data folder. Every test works in a fresh temporary
// folder that SetUp makes and TearDown removes, with logs and data folders side by side in it.
// Runs that end by themselves go through GameProcess::Run. Tests that act on a live game build a
// GameProcess, wait for a sign that start-up is over, then signal it and Wait before they look at
// what it left.
class ProcessTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "process-XXXXXX").string();
        // mkdtemp writes the real name over the XXXXXX in place, so tmpl must be a writable string
        // and is the folder's path only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    // A GameProcess local to a test is destroyed before this runs, and its destructor kills and
    // reaps a child still alive, so no game is writing here during the removal.
    void TearDown() override { fs::remove_all(dir); }

    // The store as JSON; discarded when it does not parse.
    static nlohmann::json Store(const fs::path& data) {
        std::ifstream in(data / "prefs.json");
        // The false turns parse exceptions off: a missing or broken file gives a discarded value,
        // for which is_object() is false, so callers test that.
        return nlohmann::json::parse(in, nullptr, false);
    }
    // Waits until the game has written its store once (start-up is over).
    static bool WaitForStore(const fs::path& data, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // The file is looked for before the clock, so a store that already exists succeeds even
        // with a zero limit. A game that dies during start-up shows here as a timeout, which is
        // why callers print its output.
        while (!fs::exists(data / "prefs.json")) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
};

TEST_F(ProcessTest, BadArgumentsAreRefusedWithTheirReason) {
    fs::create_directories(dir / "a-folder");
    // The first seed is 2^64, one above the largest unsigned 64-bit value, and the third is one
    // below the smallest signed one. A bad option value ends with 2, a script path that is a
    // folder with 1.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"--seed", "18446744073709551616"}, 2, "--seed needs a whole number that fits 64 bits"},
        {{"--seed", "99999999999999999999999"}, 2, "--seed needs a whole number that fits 64 bits"},
        {{"--seed", "-9223372036854775809"}, 2, "--seed needs a whole number that fits 64 bits"},
        {{"--seed", "12x"}, 2, "--seed needs a whole number that fits 64 bits"},
        {{"--seed", ""}, 2, "--seed needs a whole number that fits 64 bits"},
        {{"--frames", "99999999999999999999"}, 2, "--frames needs a whole number >= 0"},
        {{"--headless", "--script", (dir / "a-folder").string()}, 1, "is a folder, not a script file"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Appended last so that args[1] in the failure messages stays the value or option under
        // test.
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        std::string out;
        // Run answers -1 when the game outlives its limit, so a command line that is wrongly
        // accepted and keeps running fails here too.
        EXPECT_EQ(GameProcess::Run(args, dir / ("log" + std::to_string(++n)), &out), c.code) << args[1] << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << args[1] << "\n" << out;
    }
    // All cases share this data folder, so one look after the loop covers them all.
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json")) << "a refused command line writes nothing";
}

TEST_F(ProcessTest, SeedsAtTheEndsOfSixtyFourBitsRun) {
    // The accepted range joins both 64-bit types: the largest unsigned value and the smallest
    // signed one, each one step inside a seed refused in the test above.
    for (const char* seed : {"18446744073709551615", "-9223372036854775808", "0"}) {
        std::string out;
        EXPECT_EQ(GameProcess::Run({"--headless", "--frames", "2", "--seed", seed, "--data-dir", (dir / "data").string()},
                                   dir / "log", &out),
                  0)
            << seed << "\n" << out;
    }
}

// Each kind of run, stopped by each signal after start-up, saves, flushes and ends by itself.
TEST_F(ProcessTest, SignalsStopEveryKindOfRunAfterSaving) {
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before a game opens it.
    std::ofstream(dir / "long.txt") << "wait 3000\n";
    // The frame and game counts are huge so that no run finishes before its signal arrives; an
    // early normal end would fail the exit code check.
    const std::vector<std::string> modes[] = {
        {"--headless", "--frames", "100000000"},
        {"--headless", "--script", (dir / "long.txt").string()},
        {"--bot", "100000", "--seed", "4"},
        {"--headless", "--demo", "--frames", "100000000"},
        {"--frames", "100000000"},  // the window (SDL's dummy video driver here)
    };
    int n = 0;
    for (const auto& mode : modes) {
        for (int sig : {SIGTERM, SIGINT}) {
            // A new folder for each run, data1 to data10 for five modes and two signals. With a
            // shared one, WaitForStore would return at once on the previous run's store.
            const fs::path data = dir / ("data" + std::to_string(++n));
            std::vector<std::string> args = mode;
            args.insert(args.end(), {"--data-dir", data.string()});
            GameProcess game(args, dir / ("log" + std::to_string(n)));
            ASSERT_TRUE(game.started());
            const bool demo = mode.size() > 1 && mode[1] == "--demo";
            // The demo keeps no store: give it time to start instead.
            if (demo) std::this_thread::sleep_for(1500ms);
            else ASSERT_TRUE(WaitForStore(data, 30s)) << mode[0] << " " << mode[1] << "\n" << game.Output();
            std::this_thread::sleep_for(300ms);
            game.Signal(sig);
            ASSERT_TRUE(game.Wait(20s)) << mode[1] << " ignored signal " << sig;
            // Zero means the game caught the signal and left through its own exit; a death by the
            // signal would give its number here and -1 as the exit code.
            EXPECT_EQ(game.termSignal(), 0) << mode[1];
            // The shell's convention for a stop by signal: SIGTERM is 15 and gives 143, SIGINT is
            // 2 and gives 130.
            EXPECT_EQ(game.exitCode(), 128 + sig) << mode[1] << "\n" << game.Output();
            EXPECT_NE(game.Output().find(sig == SIGTERM ? "Stopped by SIGTERM" : "Stopped by SIGINT"), std::string::npos)
                << game.Output();
            if (!demo) {
                const auto store = Store(data);
                EXPECT_TRUE(store.is_object()) << mode[1] << ": the store left behind parses";
                EXPECT_TRUE(store.contains("PlayerInfo")) << mode[1];
                EXPECT_FALSE(fs::exists(data / "prefs.json.tmp")) << mode[1] << ": no write was cut short";
            }
        }
    }
}

TEST_F(ProcessTest, SecondGameOnOneDataFolderStopsWithoutWriting) {
    const fs::path data = dir / "data";
    {
        // The test itself stands in for the first game by holding the lock. The block's end
        // destroys it, and the last run below depends on that release.
        engine::DataDirLock held;
        std::string why;
        ASSERT_EQ(held.Acquire(data, why), engine::DataDirLock::Result::Locked) << why;
        // Another lock on the same folder is refused while this one is held, in any process.
        engine::DataDirLock second;
        EXPECT_EQ(second.Acquire(data, why), engine::DataDirLock::Result::Busy);
        EXPECT_NE(why.find("already running with the data folder"), std::string::npos) << why;

        for (const std::vector<std::string>& mode :
             {std::vector<std::string>{"--headless", "--frames", "5"}, {"--bot", "1", "--seed", "2"}}) {
            std::vector<std::string> args = mode;
            args.insert(args.end(), {"--data-dir", data.string()});
            std::string out;
            EXPECT_EQ(GameProcess::Run(args, dir / "log", &out), 3) << out;
            EXPECT_NE(out.find("already running with the data folder \"" + data.string() + "\""), std::string::npos)
                << out;
            // Taking the lock writes no store, so a prefs.json here could only come from the
            // refused game.
            EXPECT_FALSE(fs::exists(data / "prefs.json")) << "the second game wrote the store";
        }
    }
    // Released (as when the first game ends, or is killed): the next game runs.
    std::string out;
    EXPECT_EQ(GameProcess::Run({"--headless", "--frames", "5", "--data-dir", data.string()}, dir / "log", &out), 0)
        << out;
    EXPECT_TRUE(Store(data).is_object());
}

TEST_F(ProcessTest, KilledGameLeavesTheFolderFree) {
    const fs::path data = dir / "data";
    GameProcess first({"--headless", "--frames", "100000000", "--data-dir", data.string()}, dir / "log1");
    ASSERT_TRUE(WaitForStore(data, 30s)) << first.Output();
    engine::DataDirLock probe;
    std::string why;
    EXPECT_EQ(probe.Acquire(data, why), engine::DataDirLock::Result::Busy) << "a running game holds its folder";
    // SIGKILL cannot be caught, so the game gets no chance to release anything: the folder has to
    // come free through the end of the process alone.
    first.Signal(SIGKILL);
    // kill only sends the signal. Wait reaps the child, so the next Acquire does not race with a
    // process that is still ending.
    ASSERT_TRUE(first.Wait(10s));
    // The same probe object tries again: a Busy answer must leave it fit for another Acquire.
    EXPECT_EQ(probe.Acquire(data, why), engine::DataDirLock::Result::Locked) << why;
}

}  // namespace
