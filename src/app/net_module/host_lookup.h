#pragma once
// A host name's addresses, looked up within a time limit and given up on cancel. Used by https_get.cpp.

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace rl::services {

struct HostLookup {
    // How the wait ended.
    enum class End { Found, NotFound, Cancelled, TimedOut };

    End end = End::NotFound;
    std::vector<std::string> addresses;             // when Found: IPv4 and IPv6 texts, no repeats
    std::chrono::steady_clock::time_point endedAt;  // when Cancelled or TimedOut: the time it gave up
};

// getaddrinfo has no time limit and cannot be interrupted: it runs on a thread of its own, left to
// finish alone when the request gives up on it. Its addresses, in the system's order of preference.
HostLookup lookUpHost(const std::string& host, std::chrono::steady_clock::time_point until,
                      const std::atomic<bool>& cancel);

}  // namespace rl::services
