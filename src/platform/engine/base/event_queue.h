#pragma once
// Work handed to the main thread: network and service events, results of background requests.
// Any thread may post; the frame loop drains the queue once per frame (event step).

#include "platform/engine/base/log.h"

#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace rl {

class EventQueue {
public:
    using Event = std::function<void()>;

    // Thread-safe. The event runs on the main thread in the event step of a later frame.
    void post(Event event) {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(event));
    }

    // Main thread only. Runs what was queued before this call; events posted while
    // draining wait for the next frame, so nothing is delivered inside the call that caused it.
    void drain() {
        std::vector<Event> batch;
        {
            std::lock_guard lock(m_mutex);
            batch.swap(m_pending);
        }
        // One failing event does not stop the others.
        for (auto& event : batch) {
            try {
                event();
            } catch (const std::exception& e) {
                Log::exception(e.what(), "event");
            }
        }
    }

    std::size_t pending() const {
        std::lock_guard lock(m_mutex);
        return m_pending.size();
    }

    void clear() {
        std::lock_guard lock(m_mutex);
        m_pending.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Event> m_pending;
};

}  // namespace rl
