#pragma once
// The game executable as a child process: started with its arguments, its output in a file,
// signalled, waited for with a deadline.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class GameProcess {
public:
    // Starts NF_BINARY_DIR/ninefold with `args`; stdout and stderr go to `log`.
    GameProcess(const std::vector<std::string>& args, const std::filesystem::path& log) : log_(log) {
        std::vector<std::string> argv = {NF_BINARY_DIR "/ninefold"};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
                ::close(fd);
            }
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            std::vector<char*> cargv;
            for (auto& a : argv) cargv.push_back(a.data());
            cargv.push_back(nullptr);
            ::execv(cargv[0], cargv.data());
            ::_exit(127);
        }
    }
    ~GameProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            int status;
            ::waitpid(pid_, &status, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int sig) const {
        if (pid_ > 0 && !exited_) ::kill(pid_, sig);
    }
    // Waits up to `limit` for the end. True when it ended; then exitCode() or termSignal() says how.
    bool Wait(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!exited_) {
            int status = 0;
            pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                break;
            }
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    int exitCode() const { return code_; }
    int termSignal() const { return signal_; }
    std::string Output() const {
        std::ifstream in(log_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs to the end (at most `limit`) and answers the exit code, -1 when it did not end or was killed.
    static int Run(const std::vector<std::string>& args, const std::filesystem::path& log, std::string* output,
                   std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        GameProcess p(args, log);
        const bool ended = p.Wait(limit);
        if (output) *output = p.Output();
        return ended ? p.exitCode() : -1;
    }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1, signal_ = 0;
};
