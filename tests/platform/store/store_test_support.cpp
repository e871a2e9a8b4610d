/*
 * Reads and writes whole files for the tests, and forks children that report to the parent through
 * a pipe: a text in runInChild, a single ready byte in SleepingChild. The mount helpers act on the
 * calling process's namespace, so they belong in a forked child, with enterPrivateMounts called
 * before the others. Each returns an empty string on success and otherwise a text the child's body
 * can return unchanged.
 */
#include "platform/store/store_test_support.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rl::test {
namespace {

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// One write may take only part of the text: if 4 of 10 bytes go out, the next call sends 6 from
// offset 4.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const auto n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void writeProcFile(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    writeAll(fd, text);
    ::close(fd);
}

}  // namespace

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), dir).string()] = readFile(entry.path());
        }
    }
    return files;
}

ChildOutcome runInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {false, errnoText("pipe")};
    const pid_t pid = ::fork();
    if (pid < 0) return {false, errnoText("fork")};
    if (pid == 0) {
        ::close(fds[0]);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& e) {
            text = std::string("exception: ") + e.what();
        }
        // _exit below skips the exit handlers and the stdio buffers copied from the parent, so
        // pending test output is not printed twice.
        writeAll(fds[1], text);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[512];
    // Read to the end before waiting: a child whose text overfills the pipe would block in write
    // and never exit. The end arrives only because the parent has closed its own write end.
    for (;;) {
        const auto n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Checked before the text, since a child killed before reporting leaves it empty, which would
    // read as success.
    if (WIFSIGNALED(status)) return {false, "child died of signal " + std::to_string(WTERMSIG(status))};
    if (text.rfind("SKIP:", 0) == 0) return {true, text.substr(5)};
    return {false, text};
}

std::string enterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        // Not root: a user namespace grants the mount rights inside it.
        const auto uid = std::to_string(::getuid());
        // Both ids are taken before the unshare, because the new user namespace shows the overflow
        // id until a map exists.
        const auto gid = std::to_string(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "SKIP: " + errnoText("no mount namespace");
        // Has to precede gid_map: the kernel refuses an unprivileged group map while setgroups is
        // allowed.
        writeProcFile("/proc/self/setgroups", "deny");
        // With uid 1000 this is "0 1000 1": one id, root inside, 1000 outside.
        writeProcFile("/proc/self/uid_map", "0 " + uid + " 1");
        writeProcFile("/proc/self/gid_map", "0 " + gid + " 1");
    }
    // Keep this namespace's mounts from reaching the parent's.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return "SKIP: " + errnoText("making mounts private");
    }
    return {};
}

std::string bindReadOnly(const std::filesystem::path& dir) {
    // Binding the folder onto itself makes it a mount of its own, so the remount changes it alone.
    // Read-only takes that second call, as a plain bind ignores the flag.
    if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return "SKIP: " + errnoText("bind mount");
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        return "SKIP: " + errnoText("read-only remount");
    }
    return {};
}

std::string remountWritable(const std::filesystem::path& dir) {
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0) {
        // No SKIP prefix, so this fails the test instead of skipping it.
        return errnoText("writable remount");
    }
    return {};
}

std::string mountTinyDisk(const std::filesystem::path& dir, std::size_t size) {
    const auto options = "size=" + std::to_string(size);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return "SKIP: " + errnoText("tmpfs mount");
    return {};
}

SleepingChild::SleepingChild(const std::function<bool()>& setup) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(fds[0]);
        bool ok = false;
        try {
            ok = setup();
        } catch (...) {
        }
        if (!ok) ::_exit(1);
        writeAll(fds[1], "x");
        for (;;) ::pause();
    }
    ::close(fds[1]);
    char byte = 0;
    ssize_t n = 0;
    do {
        n = ::read(fds[0], &byte, 1);
    } while (n < 0 && errno == EINTR);
    m_ready = n == 1;
    ::close(fds[0]);
}

SleepingChild::~SleepingChild() { kill(); }

void SleepingChild::kill() {
    // Also stops a pid of -1 from a failed pipe or fork, with which the system call would signal
    // every process it may.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Makes a later call, such as the destructor's, do nothing; the reaped pid may belong to
    // another process by then.
    m_pid = -1;
}

}  // namespace rl::test
