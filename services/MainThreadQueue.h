#pragma once
// Work handed to the game's main thread from other threads (ad-library callbacks, paid-impression
// reports). Post() may be called from any thread; Drain() runs on the main thread once per frame
// and before any main-thread caller needs a consistent view.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class MainThreadQueue {
public:
    // The thread that calls this is the main thread from then on (the start-up does).
    static void MarkMainThread() { MainId() = std::this_thread::get_id(); }
    static bool IsMainThread() { return std::this_thread::get_id() == MainId(); }

    // Runs fn at once on the main thread, else queues it for the next Drain().
    static void RunOnMain(std::function<void()> fn) {
        if (IsMainThread()) {
            fn();
            return;
        }
        std::lock_guard lock(Mutex());
        Pending().push_back(std::move(fn));
    }
    // Always queued, also on the main thread: an answer that comes a frame later, as a
    // platform service's does.
    static void Post(std::function<void()> fn) {
        std::lock_guard lock(Mutex());
        Pending().push_back(std::move(fn));
    }
    static void Drain() {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(Mutex());
            work.swap(Pending());
        }
        for (auto& fn : work) fn();
    }
    static size_t PendingCount() {
        std::lock_guard lock(Mutex());
        return Pending().size();
    }

private:
    static std::thread::id& MainId() {
        static std::thread::id id = std::this_thread::get_id();
        return id;
    }
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::function<void()>>& Pending() {
        static std::vector<std::function<void()>> p;
        return p;
    }
};
