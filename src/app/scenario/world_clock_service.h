#pragma once
// The world-clock service a scenario run points the game at, as the scenario commands see it. The
// server itself (TLS, certificates) is in the network module, so a run that never asks for the
// time loads no TLS library (see platform/services/net_module.h).

#include "platform/services/date_time.h"

#include <filesystem>
#include <memory>
#include <string>

namespace rl::app::scenario {

class WorldClockService {
public:
    enum class Mode { Up, Down, Answer };

    virtual ~WorldClockService() = default;

    // Makes the certificates in folder (a fresh temporary one if empty), then listens unless the
    // mode is down. Empty on success, else why not (no port, no certificates).
    virtual std::string start(const std::filesystem::path& folder) = 0;
    virtual bool started() const = 0;
    // "https://127.0.0.1:PORT/api/json/est/now" once started.
    virtual std::string url() const = 0;
    // The CA that signed the server's certificate, for the client's trust.
    virtual std::string caBundle() const = 0;

    // Before start these only choose what start() will do. Empty on success, else why not.
    virtual std::string up() = 0;
    virtual std::string down() = 0;
    virtual std::string answer(std::string body) = 0;
    virtual Mode mode() const = 0;

    // What `up` answers with: the device's time now and the pattern of currentDateTime.
    virtual void setDeviceTime(const services::DateTime& now, std::string pattern) = 0;
    // Each answer waits this long first, in real seconds (a slow service); 0 by default.
    virtual void setDelay(double seconds) = 0;
    // Answers begun since start.
    virtual int requests() const = 0;
};

// A new service from the network module; null with `error` when the module cannot be opened.
std::shared_ptr<WorldClockService> makeWorldClockService(std::string& error);

}  // namespace rl::app::scenario
