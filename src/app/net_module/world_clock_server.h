#pragma once
// The world-clock service a scenario run points the game at: a real HTTPS server on 127.0.0.1
// with a throwaway CA and server certificate, so the game's client keeps its certificate checks.
// It answers with the device clock's time (up), refuses connections (down: nothing listens), or
// answers a given body. Thread-safe: the server's threads read what the main thread sets.

#include "app/scenario/world_clock_service.h"
#include "platform/services/date_time.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class SSLServer;
}

namespace rl::app::scenario {

// `t` written in a date-time pattern of the kind parseDateTime reads ("yyyy-MM-dd'T'HH:mmzzz"
// gives "2026-12-23T10:00+00:00"); a pattern it cannot use gives "".
std::string formatDateTime(const services::DateTime& t, std::string_view pattern);

class WorldClockServer final : public WorldClockService {
public:
    WorldClockServer();
    // Stops listening and waits for the server's threads; removes a folder it made itself.
    ~WorldClockServer() override;
    WorldClockServer(const WorldClockServer&) = delete;
    WorldClockServer& operator=(const WorldClockServer&) = delete;

    std::string start(const std::filesystem::path& folder) override;
    bool started() const override { return m_started; }
    std::string url() const override;
    std::string caBundle() const override;

    std::string up() override;
    std::string down() override;
    std::string answer(std::string body) override;
    Mode mode() const override;

    void setDeviceTime(const services::DateTime& now, std::string pattern) override;
    void setDelay(double seconds) override;
    int requests() const override { return m_requests.load(); }

private:
    std::string listen();
    void stopListening();
    std::string respond();  // the body for one request, by the mode

    mutable std::mutex m_mutex;  // guards what the handler reads
    Mode m_mode = Mode::Up;
    std::string m_body;
    services::DateTime m_deviceTime;
    std::string m_pattern = "yyyy-MM-dd'T'HH:mmzzz";
    double m_delay = 0.0;

    bool m_started = false;
    std::filesystem::path m_folder;
    bool m_ownFolder = false;
    std::string m_cert, m_key, m_ca;
    int m_port = 0;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};  // cuts a slow answer short when the server stops
    std::atomic<int> m_requests{0};
};

}  // namespace rl::app::scenario
