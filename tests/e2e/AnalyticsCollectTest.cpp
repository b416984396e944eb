// Analytics posted to the sibling tool's collector by the game executable itself, with the ads
// off (posting is the services' own per-frame work, not the ad manager's): what the collector
// keeps is what the game wrote to its own files, line for line.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "GameProcess.h"
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

// Runs the real collector and the real game as separate processes and compares the analytics lines
// each leaves on disk. A port is picked by binding to one and releasing it, and the collector is
// started there and polled until it accepts a connection. The game then plays one bot game against
// that address and exits before any file is read. The collector's files grow over several games
// while each game has its own data directory, so the comparison skips the lines already seen.
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    // The port was left 0, so bind lets the system choose a free one and getsockname reads back
    // which. If either call fails, the result stays 0.
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// A successful connect proves that something accepts on the port; the probe connection is closed
// at once without sending anything.
bool Listening(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// ninefold-adserver --collect DIR on a free port, stopped with SIGTERM.
class Collector {
public:
    explicit Collector(const fs::path& dir) : dir_(dir) {
        // FreePort has released its port by the time the child binds it, so another process may
        // take it in between. Each attempt therefore asks for a new one.
        for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
            port_ = FreePort();
            const std::string portText = std::to_string(port_), dirText = dir.string();
            const std::string log = (dir.parent_path() / "collector.log").string();
            pid_ = ::fork();
            // The child sends both its output streams to the log, appending so that earlier
            // attempts stay readable. If the program can't be executed, _exit ends the child with
            // 127 without running the test process's exit handlers.
            if (pid_ == 0) {
                if (FILE* f = std::freopen(log.c_str(), "a", stdout)) ::dup2(::fileno(f), 2);
                ::execl(NF_BINARY_DIR "/tools/ninefold-adserver", "ninefold-adserver", "--port", portText.c_str(), "--collect",
                        dirText.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!running_ && std::chrono::steady_clock::now() < end) {
                int status = 0;
                // With WNOHANG this returns the pid only once the child has ended, so a failed
                // start moves on to the next attempt without waiting out the 5 seconds.
                if (::waitpid(pid_, &status, WNOHANG) == pid_) break;  // the port was taken meanwhile
                running_ = Listening(port_);
                if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    ~Collector() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    bool running() const { return running_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
    // Reads the file anew at each call and returns all lines collected so far, from every game. A
    // missing file gives an empty list.
    Strings Lines(const char* stream) const {
        Strings out;
        std::ifstream in(dir_ / (std::string(stream) + ".jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

private:
    fs::path dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    bool running_ = false;
};

class AnalyticsCollectTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "collect-e2e-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so the string must be
        // modifiable and dir is taken from it afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // A failed test keeps its directory, with the logs and both sets of files, for inspection.
        if (!HasFailure()) fs::remove_all(dir, ec);
    }
    Strings FileLines(const fs::path& data, const char* stream) {
        Strings out;
        std::ifstream in(data / "analytics" / (std::string(stream) + ".jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // One bot game with the ads off on a store whose player has agreed; the run's output.
    std::string Play(const fs::path& data, const std::string& env, const std::string& url) {
        fs::create_directories(data);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game starts. The consent is a JSON text stored inside a JSON string, hence the
        // escaped quotes.
        std::ofstream(data / "prefs.json") << R"({"GDPRConfirm":"{\"firstShow\":false,\"agree\":true}","Prefs_AgeGate_Age":30})";
        const fs::path log = data / "out.txt";
        // The env text stands unquoted before the program, so the shell reads it as an assignment
        // for this run. The paths are quoted because the case names used as directories contain
        // spaces.
        const std::string cmd = "SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus " + env + " '" NF_BINARY_DIR
                                "/ninefold' --bot 1 --seed 3 --ads off --analytics-url '" + url + "' --data-dir '" + data.string() +
                                "' > '" + log.string() + "' 2>&1";
        const e2e::GameRun run = e2e::RunLogged(cmd, log);
        EXPECT_EQ(run.rc, 0) << cmd;
        return run.output;
    }
};

TEST_F(AnalyticsCollectTest, WithTheAdsOffTheCollectorGetsWhatTheFilesHold) {
    Collector collector(dir / "collected");
    ASSERT_TRUE(collector.running()) << "ninefold-adserver did not start";
    // The option alone, and the option over an environment variable naming a dead collector.
    struct Case {
        const char* name;
        std::string env;
    } cases[] = {{"option", ""}, {"option over the variable", "NINEFOLD_ANALYTICS_URL=http://127.0.0.1:1/collect"}};
    // How many lines the collector held before the current game. If the first game leaves 10 and
    // the second 12, the collector must hold 22, and the last 12 are compared.
    size_t gaBefore = 0, appBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / c.name;
        const std::string out = Play(data, c.env, collector.Url());
        const Strings ga = FileLines(data, "ga"), app = FileLines(data, "app");
        // Without this, two empty lists would match and the test would prove nothing.
        ASSERT_FALSE(ga.empty()) << out;
        ASSERT_FALSE(app.empty()) << out;
        const Strings gotGa = collector.Lines("ga"), gotApp = collector.Lines("app");
        // Must stop the test on a mismatch: the iterators below start at the earlier count and
        // would run past the end of a shorter list.
        ASSERT_EQ(gotGa.size(), gaBefore + ga.size()) << out;
        ASSERT_EQ(gotApp.size(), appBefore + app.size()) << out;
        EXPECT_EQ(Strings(gotGa.begin() + static_cast<std::ptrdiff_t>(gaBefore), gotGa.end()), ga);
        EXPECT_EQ(Strings(gotApp.begin() + static_cast<std::ptrdiff_t>(appBefore), gotApp.end()), app);
        EXPECT_EQ(out.find("not posted"), std::string::npos) << out;
        gaBefore = gotGa.size();
        appBefore = gotApp.size();
    }
}

// Play itself checks that the exit code is 0, which is the normal end promised here.
TEST_F(AnalyticsCollectTest, AnAbsentCollectorCostsNoEventAndTheGameEndsNormally) {
    const fs::path data = dir / "absent";
    // Port 1 refuses at once; the files keep everything and the exit says what was not posted.
    const std::string out = Play(data, "", "http://127.0.0.1:1/collect");
    EXPECT_FALSE(FileLines(data, "ga").empty()) << out;
    EXPECT_FALSE(FileLines(data, "app").empty()) << out;
    EXPECT_NE(out.find("not posted to the collector before exit"), std::string::npos) << out;
}

}  // namespace
