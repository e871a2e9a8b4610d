#include "platform/store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace rl {

LockResult StoreLock::acquire(const std::filesystem::path& file) {
    release();
    m_error.clear();
    // Never through a link or into a FIFO or device someone left at the name: no wait, no surprise.
    constexpr int kSafe = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kSafe, 0644);
    // flock works on a read-only descriptor, so an existing lock file in a read-only folder still
    // keeps two games apart.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(file.c_str(), O_RDONLY | kSafe);
    if (fd < 0) {
        m_error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return LockResult::Unavailable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        m_error = file.string() + " is not a regular file";
        return LockResult::Unavailable;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            m_error = file.string() + " is held by another process";
            return LockResult::HeldElsewhere;
        }
        m_error = "cannot lock " + file.string() + ": " + std::strerror(err);
        return LockResult::Unavailable;
    }
    m_fd = fd;
    return LockResult::Acquired;
}

void StoreLock::release() {
    if (m_fd < 0) return;
    ::close(m_fd);  // closing the last descriptor drops the lock
    m_fd = -1;
}

}  // namespace rl
