/*
 * Writes the bytes to a sibling temporary file and renames it over the target only once every
 * earlier step has succeeded.
 */
#include "platform/engine/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool ReplaceFile(const std::filesystem::path& file, const std::string& bytes, std::string& error,
                 const std::string& suffix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path tmp = file.string() + suffix;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    // write() may take fewer bytes than asked: 100 bytes with 60 accepted leaves 40 for the next
    // pass.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Syncing must come before the rename, or a crash could leave the new name on missing data.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        fs::rename(tmp, file, ec);
        ok = !ec;
    }
    if (!ok) {
        error = "writing " + file.string() + " failed";
        fs::remove(tmp, ec);
    }
    return ok;
}

}  // namespace engine
