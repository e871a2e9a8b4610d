/*
 * Runs one thread per request that ends in one of three ways: the destructor sets m_done, cancel
 * is seen, or the deadline passes. In the last two cases it shuts down the sockets that adopt()
 * collected. m_mutex guards the list and m_done, and the wait lets go of it so that adopt() and
 * release() can get in.
 */
#include "app/net_module/request_watchdog.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace rl::services {

using Clock = std::chrono::steady_clock;

RequestWatchdog::RequestWatchdog(const std::atomic<bool>& cancel, Clock::time_point deadline)
    : m_cancel(cancel), m_deadline(deadline), m_thread([this] { run(); }) {}

RequestWatchdog::~RequestWatchdog() {
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_all();
    m_thread.join();
    release();
}

void RequestWatchdog::adopt(int socket) {
    const int copy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return;  // that socket is then bounded by the library's time-outs alone
    std::lock_guard lock(m_mutex);
    m_sockets.push_back(copy);
    if (m_stopped.load() != Stopped::No) ::shutdown(copy, SHUT_RDWR);
}

void RequestWatchdog::release() {
    std::lock_guard lock(m_mutex);
    for (int s : m_sockets) ::close(s);
    m_sockets.clear();
}

void RequestWatchdog::run() {
    std::unique_lock lock(m_mutex);
    while (!m_done && m_stopped.load() == Stopped::No) {
        const auto now = Clock::now();
        // Looked at first, so a request that is both cancelled and late counts as cancelled.
        if (m_cancel.load())
            m_stopped = Stopped::Cancelled;
        else if (now >= m_deadline)
            m_stopped = Stopped::Deadline;
        else
            m_wake.wait_until(lock, std::min(now + std::chrono::milliseconds(10), m_deadline));
    }
    if (m_stopped.load() == Stopped::No) return;
    // From here adopt() shuts every later socket itself.
    for (int s : m_sockets) ::shutdown(s, SHUT_RDWR);
}

}  // namespace rl::services
