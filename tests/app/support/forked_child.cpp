/*
 * Runs a test body in a forked child and brings its verdict back as text through a pipe: empty for
 * success, a "SKIP: " prefix for a fault that could not be set up, other text for failures. The
 * mount helpers are called from that body, enterPrivateMounts first, so that what they mount stays
 * in the child's namespace. The remaining helpers use up a disk's space and record a folder's
 * files for comparison.
 */
#include "app/support/forked_child.h"

#include "app/support/played_game.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

namespace rl::app::test {
namespace {

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

ChildResult runInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {false, errnoText("pipe")};
    const pid_t pid = ::fork();
    if (pid < 0) return {false, errnoText("fork")};
    if (pid == 0) {
        ::close(fds[0]);
        std::string text;
        // An exception let through here would unwind into the child's copy of the test framework.
        try {
            text = body();
        } catch (const std::exception& e) {
            text = std::string("the child threw: ") + e.what();
        }
        // A write to a pipe may take just part of the text, so the loop resumes at the first
        // unsent byte.
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    // Read to the end before waiting: a child with more text than the pipe holds would block in
    // write and never exit. A read of 0 comes once the write ends are closed, the parent's own
    // included.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return {false, text + "\nthe child died of signal " + std::to_string(WTERMSIG(status))};
    if (text.rfind("SKIP: ", 0) == 0) return {true, text.substr(6)};
    return {false, text};
}

std::string enterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) return "SKIP: " + errnoText("no mount namespace (the test needs root)");
    // Mounts can be shared with the parent namespace; making them private, recursively from the
    // root, stops later ones from spreading there.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "SKIP: " + errnoText("making mounts private");
    return {};
}

std::string bindReadOnly(const std::filesystem::path& dir) {
    if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return "SKIP: " + errnoText("bind mount");
    // A bind mount ignores the read-only flag when it is created, so a second call sets it on this
    // mount alone.
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return "SKIP: " + errnoText("read-only remount");
    return {};
}

std::string remountWritable(const std::filesystem::path& dir) {
    // The same remount without MS_RDONLY lifts the restriction. An error here is a failure, not a
    // skip, as the fault was already in place.
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0)
        return errnoText("writable remount");
    return {};
}

std::string mountTinyDisk(const std::filesystem::path& dir, std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return "SKIP: " + errnoText("tmpfs mount");
    return {};
}

bool fillDisk(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'x');
    int error = 0;
    for (;;) {
        if (::write(fd, block.data(), block.size()) < 0) {
            error = errno;
            break;
        }
    }
    // Less than a block may still fit.
    while (error == ENOSPC && ::write(fd, "x", 1) == 1) {
    }
    ::close(fd);
    return error == ENOSPC;
}

std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            out[std::filesystem::relative(entry.path(), dir).string()] = readBytes(entry.path());
    return out;
}

}  // namespace rl::app::test
