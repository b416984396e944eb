/*
 * Holds an exclusive flock on a file in the data folder by keeping its descriptor open. Acquire
 * stores the descriptor only once the lock is taken, so fd_ alone tells Release and held() whether
 * there is one.
 */
#include "platform/engine/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

DataDirLock::~DataDirLock() { Release(); }

DataDirLock::Result DataDirLock::Acquire(const std::filesystem::path& folder, std::string& why) {
    // Any lock held before is given up first, even if this attempt then fails.
    Release();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        why = "cannot make the data folder \"" + folder.string() + "\": " + (ec ? ec.message() : "not a folder");
        return Result::Failed;
    }
    const std::filesystem::path file = folder / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open \"" + file.string() + "\": " + std::strerror(errno);
        return Result::Failed;
    }
    int rc;
    // A signal may interrupt the call, so EINTR retries; a lock held elsewhere gives EWOULDBLOCK
    // at once.
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, since close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            why = "another Ninefold is already running with the data folder \"" + folder.string() + "\"";
            return Result::Busy;
        }
        why = "cannot lock \"" + file.string() + "\": " + std::strerror(err);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Locked;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
