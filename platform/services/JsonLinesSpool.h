#pragma once
// An append-only JSON Lines file written by a background thread. Callers hand over one line at
// a time and never wait for the disk; the queue is bounded, so a stalled disk drops the oldest
// lines (counted and logged) instead of growing without end.
//
// The gate decides what happens to a line: Hold keeps it in memory (bounded too) until the gate
// opens or closes; Open writes it; Closed drops it. Opening writes what was held, in order;
// closing forgets it. Flush() returns once everything accepted so far is on disk.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class JsonLinesSpool {
public:
    enum class Gate { Hold, Open, Closed };

    static constexpr size_t kDefaultCapacity = 4096;

    explicit JsonLinesSpool(std::filesystem::path file, Gate gate = Gate::Open,
                            size_t capacity = kDefaultCapacity);
    ~JsonLinesSpool();
    JsonLinesSpool(const JsonLinesSpool&) = delete;
    JsonLinesSpool& operator=(const JsonLinesSpool&) = delete;

    // One line without its newline (a newline inside is replaced by a blank).
    void Write(std::string line);
    void SetGate(Gate gate);
    Gate GetGate() const;
    // Waits until every line accepted before the call is written (or failed).
    void Flush();

    // Also hands each line that goes to the file (so only what the gate let through) to `tap`,
    // in order, from the calling thread. The tap must not call back into this spool.
    void SetTap(std::function<void(const std::string&)> tap);

    const std::filesystem::path& File() const { return file_; }
    // Lines lost to a full queue or hold buffer, or to a failed write.
    size_t Dropped() const;

private:
    void Run();
    bool Append(const std::vector<std::string>& batch);  // false (logged) when the file cannot take them
    void WriteWithoutThread();
    void PushLocked(std::deque<std::string>& q, std::string line);

    std::filesystem::path file_;
    size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> queue_;
    std::deque<std::string> held_;
    Gate gate_;
    size_t dropped_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    bool warned_ = false;
    std::function<void(const std::string&)> tap_;
    std::thread thread_;
};

}  // namespace platform
