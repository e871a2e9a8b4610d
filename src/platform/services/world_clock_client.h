#pragma once
// The daily reward's world clock: an HTTPS GET on a worker thread whose result comes back on the
// main thread through the event queue.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/base/event_queue.h"
#include "platform/services/world_clock_answer.h"

namespace rl::services {

// A public JSON time service; the host is a setting ("worldClockUrl"), the path is the service's.
inline constexpr std::string_view defaultWorldClockUrl = "https://worldclock.example.net/api/json/est/now";

struct WorldClockSettings {
    std::string url = std::string(defaultWorldClockUrl);
    std::string caBundlePath;                                       // empty: the system's CA store
    double connectTimeoutSeconds = 5.0;                             // to an open connection
    double totalTimeoutSeconds = 10.0;                              // the whole request
    std::size_t maxBodyBytes = 64 * 1024;                           // a larger answer is an error
    std::string dateFormat = std::string(defaultWorldClockFormat);  // the pattern of currentDateTime
};

class WorldClockClient {
public:
    using Callback = std::function<void(const WorldClockResult&)>;

    // The queue must outlive this object.
    WorldClockClient(WorldClockSettings settings, EventQueue& queue);
    // Cancels requests under way and waits for their threads (a moment: transfers stop at once);
    // their callbacks are then not posted. Callbacks already posted still run at the next drain.
    ~WorldClockClient();
    WorldClockClient(const WorldClockClient&) = delete;
    WorldClockClient& operator=(const WorldClockClient&) = delete;

    // Starts one request; done runs on the main thread at an event step after it ends, with the
    // time or an error ("HTTP status 500", "answer is not JSON", a transfer error). Never throws;
    // done must guard whatever it captures, since its owner may be gone by then.
    void request(Callback done);
    // Runs on the calling thread at the start of each request and may change the settings it and
    // later ones use: a scenario brings its loopback service up only once the game first asks.
    void setBeforeRequest(std::function<void(WorldClockSettings&)> prepare) {
        m_prepare = std::move(prepare);
    }

    // Requests whose thread has not finished yet.
    std::size_t inFlight() const;
    const WorldClockSettings& settings() const { return m_settings; }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void reapFinished();

    WorldClockSettings m_settings;
    std::function<void(WorldClockSettings&)> m_prepare;
    EventQueue& m_queue;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<Worker> m_workers;
    // The browser build's requests (no threads there): how many are under way, and whether this
    // client still exists when one answers.
    std::size_t m_browserRequests = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace rl::services
