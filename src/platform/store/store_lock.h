#pragma once
// The lock file that keeps a second game off the same store. flock() belongs to the open file, so
// the system frees it when the holder dies, however it dies.

#include <filesystem>
#include <string>

namespace rl {

enum class LockResult {
    Acquired,       // this process holds the store
    HeldElsewhere,  // another open file (another game) holds it
    Unavailable,    // the lock file could not be made or opened, e.g. a read-only folder
};

class StoreLock {
public:
    StoreLock() = default;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock() { release(); }

    // Opens (making it if needed) and locks the file without waiting.
    LockResult acquire(const std::filesystem::path& file);
    void release();
    bool held() const { return m_fd >= 0; }
    // Why the last acquire did not succeed.
    const std::string& error() const { return m_error; }

private:
    int m_fd = -1;
    std::string m_error;
};

}  // namespace rl
