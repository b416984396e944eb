// Kill trials: the bot plays classic games on one data folder while a writer loads the disk,
// and the game is killed (SIGKILL) at a random instant, again and again. After every kill the
// store must parse, every record must read back whole and agree with the others, and every
// game whose result screen had shown must be in the records.
//
// Long, so not part of the default run:
//   NINEFOLD_KILL_TRIALS=300 ./build/tests/e2e_process_tests --gtest_also_run_disabled_tests
//       --gtest_filter='*KillTrials*'      (one command line)
// NINEFOLD_KILL_SEED picks another series of kill instants.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "progress/DataSaveHelper.h"
#include "progress/PlayerManager.h"
#include "services/Counter.h"
#include "services/TimerUtils.h"
#include "tests/e2e_process/GameProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

int EnvInt(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

// Keeps the disk busy: writes and syncs 4 MiB files in a loop until stopped.
class DiskLoad {
public:
    explicit DiskLoad(fs::path folder) : folder_(std::move(folder)) {
        fs::create_directories(folder_);
        thread_ = std::thread([this] { Run(); });
    }
    ~DiskLoad() {
        stop_ = true;
        thread_.join();
        fs::remove_all(folder_);
    }
    long long bytes() const { return bytes_; }

private:
    void Run() {
        std::string block(1 << 20, 'x');
        for (int n = 0; !stop_; ++n) {
            const fs::path file = folder_ / ("load" + std::to_string(n % 4));
            int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) return;
            for (int i = 0; i < 4 && !stop_; ++i) {
                if (::write(fd, block.data(), block.size()) > 0) bytes_ += static_cast<long long>(block.size());
                ::fsync(fd);
            }
            ::close(fd);
        }
    }
    fs::path folder_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> bytes_{0};
    std::thread thread_;
};

struct Finished {
    int games = 0;     // result screens shown before the kill
    int bestScore = 0;  // the highest of their scores
};

// What the bot printed: one line per result screen it saw.
Finished ResultScreens(const std::string& output) {
    Finished f;
    static const std::regex line(R"(bot: game (\d+) over at frame \d+, score (\d+))");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it) {
        ++f.games;
        f.bestScore = std::max(f.bestScore, std::stoi((*it)[2]));
    }
    return f;
}

// The records as the next start reads them; failures are added to the test with `trial`.
struct Records {
    int finishes = 0;
    int best = 0;
    bool ok = false;
};

Records ReadRecords(const fs::path& data, const fs::path& scratch, int trial) {
    Records r;
    std::ifstream in(data / "prefs.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(doc.is_object()) << "trial " << trial << ": prefs.json does not parse";
    if (fs::exists(data / "prefs.json.bak")) {
        std::ifstream bak(data / "prefs.json.bak");
        EXPECT_TRUE(nlohmann::json::parse(bak, nullptr, false).is_object()) << "trial " << trial << ": the backup does not parse";
    }
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos)
            << "trial " << trial << ": a store was set aside: " << e.path();

    // Read from a copy: loading writes records back (a new day's task, mended values), and
    // the next trial must start from the game's own file.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const char* name : {"prefs.json", "prefs.json.bak"})
        if (fs::exists(data / name)) fs::copy_file(data / name, scratch / name);
    engine::SetPrefs(std::make_unique<engine::PrefsStore>(scratch / "prefs.json"));
    engine::LogCapture log;
    PlayerManager pm;
    pm.Init();
    for (const auto& l : log.Lines())
        EXPECT_NE(l.level, engine::LogLevel::Error) << "trial " << trial << ": " << l.text;
    const auto game = DataSaveHelper::Load<DataLevelSudokuInfo>("SudokuLevel");
    EXPECT_TRUE(!engine::Prefs().HasKey("SudokuLevel") || game) << "trial " << trial << ": the saved game is refused";
    const DataPlayerInfo& info = pm.playerInfo;
    for (int s : info.scoreRecords) EXPECT_LE(s, info.bestScoreEver) << "trial " << trial << ": a score above the best";
    EXPECT_LE(pm.playerScoreRecord.bestScoreToday, info.bestScoreEver) << "trial " << trial;
    EXPECT_LE(info.scoreRecords.size(), DataPlayerInfo::kScoreHistorySize);
    EXPECT_TRUE(counter::Sane(info.coins));
    r.finishes = pm.dailyTaskInfo.sudokuFinishTimes;
    r.best = info.bestScoreEver;
    r.ok = !::testing::Test::HasFailure();
    engine::PrefsStore::WaitForWrites();
    engine::SetPrefs(std::make_unique<engine::PrefsStore>(scratch / "unused" / "prefs.json"));
    return r;
}

TEST(KillTrials, DISABLED_EveryKillLeavesAWholeStoreAndNoFinishedGameIsLost) {
    const int trials = EnvInt("NINEFOLD_KILL_TRIALS", 100);
    std::mt19937 random(static_cast<uint32_t>(EnvInt("NINEFOLD_KILL_SEED", 1)));
    std::string tmpl = (fs::path(::testing::TempDir()) / "kills-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl, data = dir / "data";
    DiskLoad load(dir / "load");

    int finishes = 0, best = 0, gamesSeen = 0, killsDuringSave = 0;
    for (int trial = 1; trial <= trials; ++trial) {
        // Kills spread over start-up, play, the ending and the result screen.
        const auto life = std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 4000)(random));
        GameProcess game({"--bot", "100000", "--seed", std::to_string(trial), "--data-dir", data.string()},
                         dir / "log.txt");
        ASSERT_TRUE(game.started());
        std::this_thread::sleep_for(life);
        game.Signal(SIGKILL);
        ASSERT_TRUE(game.Wait(10s)) << "trial " << trial;
        if (fs::exists(data / "prefs.json.tmp")) ++killsDuringSave;
        const Finished shown = ResultScreens(game.Output());
        gamesSeen += shown.games;
        if (!fs::exists(data / "prefs.json")) {
            ASSERT_EQ(shown.games, 0) << "trial " << trial << ": games finished and no store";
            continue;
        }
        const Records now = ReadRecords(data, dir / "check", trial);
        ASSERT_TRUE(now.ok) << "trial " << trial << " (killed after " << life.count() << " ms)";
        // Every result screen that showed is in the records: the finish count grew by at
        // least as many games (the count is per day; the trials run within one).
        EXPECT_GE(now.finishes - finishes, shown.games) << "trial " << trial << ": a finished game was lost";
        EXPECT_GE(now.best, std::max(best, shown.bestScore)) << "trial " << trial << ": the best score went back";
        finishes = now.finishes;
        best = now.best;
    }
    std::printf("kill trials: %d kills, %d result screens seen, %d kills during a store write, "
                "%lld MiB written by the disk load\n",
                trials, gamesSeen, killsDuringSave, load.bytes() >> 20);
    fs::remove_all(data);
    fs::remove_all(dir);
}

}  // namespace
