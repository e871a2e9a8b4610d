#include "app/run_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

namespace rl::app {
namespace {

constexpr const char* kLockName = "owner.lock";
constexpr std::time_t kLocklessAge = 24 * 3600;

// The folder's lock, taken without waiting: the descriptor, -1 when the run lives (or no lock).
int tryLock(const std::filesystem::path& folder, bool& hasLock) {
    const int fd = ::open((folder / kLockName).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    hasLock = fd >= 0 || errno != ENOENT;
    if (fd < 0) return -1;
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int lockRunFolder(const std::filesystem::path& folder) {
    // Locked under another name first: a sweep must never find the lock file before it is held.
    const std::filesystem::path fresh = folder / (std::string(kLockName) + ".new");
    const int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(fresh.c_str(), (folder / kLockName).c_str()) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int sweepDeadRunFolders(const std::filesystem::path& temp) {
    int removed = 0;
    std::error_code ec;
    const std::string prefix = kRunFolderPrefix;
    for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
        const std::filesystem::path& folder = entry.path();
        if (folder.filename().string().rfind(prefix, 0) != 0) continue;
        struct stat info {};
        // A real folder of ours only: never through a link, never another user's.
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            continue;
        bool hasLock = false;
        const int fd = tryLock(folder, hasLock);
        if (fd < 0 && hasLock) continue;                                            // a live run holds it
        if (fd < 0 && std::time(nullptr) - info.st_mtime < kLocklessAge) continue;  // may be starting
        std::error_code removeError;
        std::filesystem::remove_all(folder, removeError);
        if (fd >= 0) ::close(fd);
        if (!removeError) ++removed;
    }
    return removed;
}

}  // namespace rl::app
