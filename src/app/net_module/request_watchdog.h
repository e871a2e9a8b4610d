#pragma once
// While the library connects, shakes hands or waits for an answer nothing of ours runs, and its own
// time-outs cover one wait each: this thread shuts the request's sockets down once cancel is set or
// the whole request's deadline has passed, which ends any wait on them at once. It shuts copies of
// them (dup), closed only by release(): the library closes its own whenever it likes, and a number
// it closed may already be another socket of the game's.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace rl::services {

class RequestWatchdog {
public:
    // Why the watchdog shut the sockets down, if it did.
    enum class Stopped { No, Cancelled, Deadline };

    // Starts watching at once; cancel must outlive the watchdog.
    RequestWatchdog(const std::atomic<bool>& cancel, std::chrono::steady_clock::time_point deadline);
    // Stops the thread and closes the copies still held.
    ~RequestWatchdog();
    RequestWatchdog(const RequestWatchdog&) = delete;
    RequestWatchdog& operator=(const RequestWatchdog&) = delete;

    // A socket the library has just made, before it connects.
    void adopt(int socket);
    // Once the library is done with the sockets adopted so far.
    void release();
    // No until cancel was seen or the deadline passed; it never goes back.
    Stopped stopped() const { return m_stopped.load(); }

private:
    void run();

    const std::atomic<bool>& m_cancel;
    const std::chrono::steady_clock::time_point m_deadline;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<int> m_sockets;
    bool m_done = false;
    std::atomic<Stopped> m_stopped{Stopped::No};
    std::thread m_thread;  // last: starts once the rest is set up
};

}  // namespace rl::services
