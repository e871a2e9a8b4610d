#pragma once
// Helpers for the store's tests: scratch folders, file snapshots and work done in a forked child
// (a process to kill, a second game, a private mount namespace).

#include "support/temp_dir.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace rl::test {

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// Every regular file under DIR (relative path -> bytes), to prove nothing was changed or lost.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir);

// What a child reported: empty when it succeeded.
struct ChildOutcome {
    bool skipped = false;  // the child could not set up what the test needs (reason in text)
    std::string text;      // the failure or skip reason
};

// Runs BODY in a forked child and waits for it. BODY returns "" for success, a failure text, or
// "SKIP: reason". The child never returns into the test framework.
ChildOutcome runInChild(const std::function<std::string()>& body);

// In a child: a private mount namespace (as root, or inside a new user namespace otherwise).
// Returns "" or "SKIP: reason".
std::string enterPrivateMounts();
// In a child inside enterPrivateMounts(): DIR becomes read-only, or writable again.
std::string bindReadOnly(const std::filesystem::path& dir);
std::string remountWritable(const std::filesystem::path& dir);
// In a child inside enterPrivateMounts(): a tmpfs of SIZE bytes over DIR.
std::string mountTinyDisk(const std::filesystem::path& dir, std::size_t size);

// A child that does SETUP, writes one byte on a pipe and then sleeps until killed. A SETUP that
// returns false (or throws) ends the child without the byte.
class SleepingChild {
public:
    explicit SleepingChild(const std::function<bool()>& setup);
    ~SleepingChild();
    SleepingChild(const SleepingChild&) = delete;
    SleepingChild& operator=(const SleepingChild&) = delete;
    // True when the child got through SETUP and signalled.
    bool ready() const { return m_ready; }
    // SIGKILL and reap.
    void kill();

private:
    int m_pid = -1;
    bool m_ready = false;
};

}  // namespace rl::test
