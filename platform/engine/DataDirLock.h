#pragma once
// One game process per data folder: an exclusive flock() on "ninefold.lock" in the folder, held
// until the process ends (the kernel drops it with the process, also after a kill). Two
// processes writing one store would each rename their own text over the other's.
#include <filesystem>
#include <string>

namespace engine {

class DataDirLock {
public:
    enum class Result { Locked, Busy, Failed };

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Makes the folder when missing and takes the lock without waiting. Busy: another process
    // holds it. Failed: the folder or lock file cannot be made; `why` says what went wrong.
    Result Acquire(const std::filesystem::path& folder, std::string& why);
    void Release();
    bool held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = "ninefold.lock";

private:
    int fd_ = -1;
};

}  // namespace engine
