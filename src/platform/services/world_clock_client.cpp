#include "platform/services/world_clock_client.h"

#include <exception>
#include <utility>

#include "platform/services/https_get.h"
#include "platform/services/setting_defs.h"
#ifdef __EMSCRIPTEN__
#include "platform/services/browser/browser_https_get.h"
#endif

namespace rl::services {
namespace {

HttpsGetOptions requestOptions(const WorldClockSettings& settings) {
    HttpsGetOptions options;
    options.url = settings.url;
    options.caBundlePath = settings.caBundlePath;
    options.connectTimeoutSeconds = settings.connectTimeoutSeconds;
    options.totalTimeoutSeconds = settings.totalTimeoutSeconds;
    options.maxBodyBytes = settings.maxBodyBytes;
    return options;
}

WorldClockResult answerOf(const HttpsGetResult& response, const WorldClockSettings& settings) {
    WorldClockResult result;
    if (!response.error.empty()) {
        result.error = response.error;
    } else if (response.status != 200) {
        result.error = "HTTP status " + std::to_string(response.status);
    } else {
        result = parseWorldClockAnswer(response.body, settings.dateFormat);
    }
    return result;
}

// The settings refuse a plain http:// address when read; one given any other way is refused too.
bool refused(const WorldClockSettings& settings, WorldClockResult& result) {
    if (!isPlainHttpAddress(settings.url)) return false;
    result.error = "a plain http:// world clock is refused (https only)";
    return true;
}

WorldClockResult fetchWorldClock(const WorldClockSettings& settings, const std::atomic<bool>& cancel) {
    if (WorldClockResult result; refused(settings, result)) return result;
    return answerOf(httpsGet(requestOptions(settings), cancel), settings);
}

}  // namespace

WorldClockClient::WorldClockClient(WorldClockSettings settings, EventQueue& queue)
    : m_settings(std::move(settings)), m_queue(queue) {}

WorldClockClient::~WorldClockClient() {
    m_stopping = true;
    *m_alive = false;
    std::vector<Worker> workers;
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    for (auto& w : workers)
        if (w.thread.joinable()) w.thread.join();
}

void WorldClockClient::reapFinished() {
    std::vector<Worker> done;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            if (it->finished->load()) {
                done.push_back(std::move(*it));
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& w : done) w.thread.join();  // already at its end: no wait
}

void WorldClockClient::request(Callback done) {
#ifdef __EMSCRIPTEN__
    // No threads in the browser: its fetch runs on its own and answers on this thread later.
    try {
        if (m_prepare) m_prepare(m_settings);
    } catch (const std::exception& e) {
        WorldClockResult result;
        result.error = std::string("cannot start the request: ") + e.what();
        if (done) m_queue.post([done = std::move(done), result = std::move(result)] { done(result); });
        return;
    }
    if (WorldClockResult result; refused(m_settings, result)) {
        if (done) m_queue.post([done = std::move(done), result = std::move(result)] { done(result); });
        return;
    }
    ++m_browserRequests;
    browserHttpsGet(requestOptions(m_settings), [this, alive = m_alive, done = std::move(done),
                                                 settings = m_settings](const HttpsGetResult& r) {
        if (!*alive) return;  // this client is gone: nothing is posted
        --m_browserRequests;
        if (done) m_queue.post([done, result = answerOf(r, settings)] { done(result); });
    });
    return;
#endif
    reapFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    try {
        if (m_prepare) m_prepare(m_settings);
        std::lock_guard lock(m_mutex);
        m_workers.reserve(m_workers.size() + 1);  // so that a started thread always finds its place
        // Each request its own copy: the settings may change before an earlier one ends.
        std::thread thread([this, finished, done, settings = m_settings]() mutable {
            WorldClockResult result;
            try {
                result = fetchWorldClock(settings, m_stopping);
            } catch (const std::exception& e) {
                result = WorldClockResult{};
                result.error = std::string("request failed: ") + e.what();
            }
            // The callback moves to the main thread whole, so whatever it holds dies there too.
            if (!m_stopping.load() && done) {
                m_queue.post([done = std::move(done), result = std::move(result)] { done(result); });
            }
            finished->store(true);
        });
        m_workers.push_back(Worker{std::move(thread), std::move(finished)});
    } catch (const std::exception& e) {
        // No thread (out of resources): the answer is still an error on the main thread, never a throw.
        WorldClockResult result;
        result.error = std::string("cannot start the request: ") + e.what();
        if (done) m_queue.post([done = std::move(done), result = std::move(result)] { done(result); });
    }
}

std::size_t WorldClockClient::inFlight() const {
    std::lock_guard lock(m_mutex);
    std::size_t n = 0;
    for (const auto& w : m_workers) n += w.finished->load() ? 0u : 1u;
    return n + m_browserRequests;
}

}  // namespace rl::services
