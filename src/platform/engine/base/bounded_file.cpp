/*
 * Reads a whole file into memory under a size cap, and turns each failure into a status and a
 * one-line error. openRegularFile() opens first and then checks the type on the descriptor.
 * readBoundedFile() builds on it, checking the size before it allocates and again after it has
 * read.
 */
#include "platform/engine/base/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace rl {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "not a regular file";
}

}  // namespace

int openRegularFile(const std::filesystem::path& path, Links links, FileReadStatus& status,
                    std::string& error) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait; O_NOCTTY keeps a terminal
    // at the path from becoming the process's controlling one.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        const int err = errno;
        if (err == ENOENT) {
            status = FileReadStatus::Missing;
            error = path.string() + ": no such file";
        } else if (err == ELOOP && links == Links::Refuse) {
            // O_NOFOLLOW makes a link as the last path component fail with ELOOP; under
            // Links::Follow the same code means too many links and ends as Unreadable.
            status = FileReadStatus::NotRegular;
            error = path.string() + " is a link, not a file";
        } else {
            status = FileReadStatus::Unreadable;
            error = path.string() + ": " + std::strerror(err);
        }
        return -1;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer holds even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        status = FileReadStatus::Unreadable;
        error = path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        status = FileReadStatus::NotRegular;
        error = path.string() + " is " + kindOf(info.st_mode) + ", not a file";
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never wait; blocking mode back for plain reads all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    status = FileReadStatus::Ok;
    error.clear();
    return fd;
}

BoundedRead readBoundedFile(const std::filesystem::path& path, std::size_t maxBytes, Links links) {
    BoundedRead result;
    const int fd = openRegularFile(path, links, result.status, result.error);
    if (fd < 0) return result;
    struct stat info {};
    const bool statted = ::fstat(fd, &info) == 0;
    auto tooLarge = [&] {
        result.status = FileReadStatus::TooLarge;
        result.error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        result.bytes.clear();
    };
    if (statted && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        tooLarge();
        ::close(fd);
        return result;
    }
    // The size said may be stale (the file grows while read): read at most one byte past the cap.
    result.bytes.resize(statted ? static_cast<std::size_t>(info.st_size) + 1 : 4096);
    std::size_t have = 0;
    for (;;) {
        // The buffer starts one byte beyond the stated size, so an unchanged file ends on a zero
        // read without growing: 100 bytes get 101. If that fills under a cap of 1000, it grows to
        // 202 and later to 1001 at most, where the one byte over the cap proves the file too
        // large.
        if (have == result.bytes.size()) {
            if (have > maxBytes) break;
            result.bytes.resize(std::min(maxBytes + 1, result.bytes.size() * 2));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + have, result.bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = FileReadStatus::Unreadable;
            result.error = path.string() + ": " + std::strerror(errno);
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    result.bytes.resize(have);
    if (have > maxBytes) tooLarge();
    return result;
}

}  // namespace rl
