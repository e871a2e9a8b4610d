/*
 * Puts a time limit and a cancel flag around the system's blocking name look-up. A detached thread
 * does the look-up and leaves its answer in a block that it owns jointly with the caller; the
 * caller sleeps in short slices until the answer, the cancel or the deadline comes. Whoever lets
 * go of the block last frees it.
 */
#include "app/net_module/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace rl::services {
namespace {

using Clock = std::chrono::steady_clock;

// Shared with the look-up's thread, which may outlive the request.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int code = 0;
    std::vector<std::string> addresses;
};

}  // namespace

HostLookup lookUpHost(const std::string& host, Clock::time_point until, const std::atomic<bool>& cancel) {
    auto lookup = std::make_shared<Lookup>();
    // Both captures are copies: the caller's host string may be gone while getaddrinfo still runs.
    std::thread([lookup, host] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // With one socket type asked for, the system does not list an address once per type.
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        const int code = getaddrinfo(host.c_str(), nullptr, &hints, &list);
        std::vector<std::string> found;
        for (const addrinfo* a = code == 0 ? list : nullptr; a; a = a->ai_next) {
            char text[INET6_ADDRSTRLEN] = {};
            const void* raw =
                a->ai_family == AF_INET6
                    ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr)
                    : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
            if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) ||
                !inet_ntop(a->ai_family, raw, text, sizeof text))
                continue;
            // Drops repeats but keeps the first place of each address, so the order still holds.
            if (std::find(found.begin(), found.end(), text) == found.end()) found.emplace_back(text);
        }
        if (list) freeaddrinfo(list);
        {
            std::lock_guard lock(lookup->mutex);
            lookup->code = code;
            lookup->addresses = std::move(found);
            lookup->finished = true;
        }
        lookup->done.notify_all();
    }).detach();

    HostLookup result;
    std::unique_lock lock(lookup->mutex);
    // A finished look-up is tested first, so an answer that is already there wins over a cancel or
    // a deadline reached at the same moment.
    while (!lookup->finished) {
        const auto now = Clock::now();
        result.endedAt = now;
        if (cancel.load()) {
            result.end = HostLookup::End::Cancelled;
            return result;
        }
        if (now >= until) {
            result.end = HostLookup::End::TimedOut;
            return result;
        }
        // Nothing signals the condition on cancel, so the wait is cut into slices of at most 10
        // ms, the last one ending at the deadline.
        lookup->done.wait_until(lock, std::min(now + std::chrono::milliseconds(10), until));
    }
    if (lookup->code != 0 || lookup->addresses.empty()) return result;  // NotFound
    result.end = HostLookup::End::Found;
    result.addresses = lookup->addresses;
    return result;
}

}  // namespace rl::services
