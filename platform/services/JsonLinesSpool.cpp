/*
 * Passes lines from callers to an append-only file through a bounded queue. Write and SetGate fill
 * the queue under the mutex, and Run takes all of it as one batch and appends it with the mutex
 * released, so a slow disk does not hold callers up. If no thread could be started, the calling
 * thread writes the batch itself. One mutex guards the queue, the held lines, the gate and the
 * counters.
 */
#include "platform/services/JsonLinesSpool.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "platform/engine/Log.h"

namespace platform {

// A capacity of 0 becomes 1, because PushLocked removes the front of a full queue and must never
// do so on an empty one.
JsonLinesSpool::JsonLinesSpool(std::filesystem::path file, Gate gate, size_t capacity)
    : file_(std::move(file)), capacity_(capacity ? capacity : 1), gate_(gate) {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        // A platform without threads (the browser build): lines are appended as they come.
        engine::Log::Warning("JsonLinesSpool: no background writer for " + file_.string() + " (" + e.what() +
                             "); writing at once");
    }
}

void JsonLinesSpool::WriteWithoutThread() {
    std::vector<std::string> batch;
    {
        std::lock_guard lock(mutex_);
        batch.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
        queue_.clear();
    }
    if (batch.empty()) return;
    bool ok = Append(batch);
    std::lock_guard lock(mutex_);
    if (!ok) dropped_ += batch.size();
}

// Opens the file anew for each batch and creates it and its folder when missing. A folder that
// cannot be created shows up as a failed open.
bool JsonLinesSpool::Append(const std::vector<std::string>& batch) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    bool ok = false;
    if (FILE* f = std::fopen(file_.c_str(), "ab")) {
        ok = true;
        for (const std::string& line : batch) {
            if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fputc('\n', f) == EOF) {
                ok = false;
                break;
            }
        }
        // The flush must precede the sync: it hands the stdio buffer to the system, which alone
        // can be forced to disk.
        if (std::fflush(f) != 0) ok = false;
        if (ok) ::fdatasync(fileno(f));
        if (std::fclose(f) != 0) ok = false;
    }
    if (!ok)
        engine::Log::Error("JsonLinesSpool: cannot append to " + file_.string() + ", " + std::to_string(batch.size()) +
                           " lines lost");
    return ok;
}

// The flag is set under the mutex so the writer cannot miss it between testing its condition and
// falling asleep. The join waits until the queue is written; lines still held behind the gate are
// not.
JsonLinesSpool::~JsonLinesSpool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// The caller holds mutex_. With a capacity of 3 and a, b, c queued, pushing d drops a and adds one
// to the count. The warning comes once per spool, the count goes on.
void JsonLinesSpool::PushLocked(std::deque<std::string>& q, std::string line) {
    if (q.size() >= capacity_) {
        q.pop_front();
        ++dropped_;
        if (!warned_) {
            warned_ = true;
            engine::Log::Warning("JsonLinesSpool: " + file_.string() + " is behind, the oldest lines are dropped");
        }
    }
    q.push_back(std::move(line));
}

void JsonLinesSpool::Write(std::string line) {
    // A line break inside the text would split one record into two.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    {
        std::lock_guard lock(mutex_);
        switch (gate_) {
            case Gate::Closed: return;
            case Gate::Hold: PushLocked(held_, std::move(line)); return;
            case Gate::Open:
                // Runs under the mutex, which keeps the tap in file order and is why a tap that
                // calls back into the spool would deadlock.
                if (tap_) tap_(line);
                PushLocked(queue_, std::move(line));
                break;
        }
    }
    if (!thread_.joinable()) return WriteWithoutThread();
    wake_.notify_one();
}

void JsonLinesSpool::SetGate(Gate gate) {
    {
        std::lock_guard lock(mutex_);
        gate_ = gate;
        // Held lines enter the queue before the mutex is released, so they precede whatever is
        // written after opening. They pass the same capacity check and tap as new lines.
        if (gate == Gate::Open)
            while (!held_.empty()) {
                if (tap_) tap_(held_.front());
                PushLocked(queue_, std::move(held_.front()));
                held_.pop_front();
            }
        else if (gate == Gate::Closed)
            held_.clear();
    }
    if (!thread_.joinable()) return WriteWithoutThread();
    wake_.notify_one();
}

void JsonLinesSpool::SetTap(std::function<void(const std::string&)> tap) {
    std::lock_guard lock(mutex_);
    tap_ = std::move(tap);
}

JsonLinesSpool::Gate JsonLinesSpool::GetGate() const {
    std::lock_guard lock(mutex_);
    return gate_;
}

size_t JsonLinesSpool::Dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void JsonLinesSpool::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: Run empties it before the batch reaches the disk, and busy_
    // covers that gap. Held lines are not waited for.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void JsonLinesSpool::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition also catches lines queued before the thread got here, whose wake-up would
        // otherwise be lost.
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping with nothing left
        std::vector<std::string> batch(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
        queue_.clear();
        // Set before unlocking, so Flush never sees an empty queue and an idle writer while a
        // batch is still being written.
        busy_ = true;
        lock.unlock();

        const bool ok = Append(batch);

        lock.lock();
        if (!ok) dropped_ += batch.size();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
        // Lines that arrived during the append are written in another round before the thread
        // ends.
        if (stop_ && queue_.empty()) break;
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace platform
