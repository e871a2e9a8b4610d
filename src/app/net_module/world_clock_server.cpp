/*
 * Serves a JSON clock answer over HTTPS on a loopback port, from a thread of its own. start()
 * makes the certificates and calls listen(), which binds the port and runs the server; up(),
 * answer() and down() set the mode and then start or stop it. Each request goes to respond(),
 * which builds its body from the mode, device time and pattern current at that moment. Those
 * values are shared with the server's threads under m_mutex, while the server object, thread and
 * port are handled by the controlling calls without it.
 */
#include "app/net_module/world_clock_server.h"

#include "app/net_module/loopback_certificates.h"

#include "platform/services/date_time_format.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace rl::app::scenario {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kWorkers = 4;

// `digits` is a minimum width: 7 with 2 digits gives "07", while 123 stays "123".
std::string padded(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

// The sign comes from the whole offset and not from the hours, so -30 gives "-00:30". With two
// hour digits and minutes, 330 gives "+05:30".
std::string offsetText(int offsetMinutes, int hourDigits, bool withMinutes) {
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::string out = offsetMinutes < 0 ? "-" : "+";
    out += padded(magnitude / 60, hourDigits);
    if (withMinutes) out += ":" + padded(magnitude % 60, 2);
    return out;
}

// A JSON string literal.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Starts at Thursday because the index is the day number since 1970-01-01 modulo 7.
const char* const kWeekdays[] = {"Thursday", "Friday",  "Saturday", "Sunday",
                                 "Monday",   "Tuesday", "Wednesday"};

// Days since 1970-01-01 of the local date.
std::int64_t localDay(const services::DateTime& t) {
    constexpr std::int64_t ticksPerDay = 86400 * services::DateTime::ticksPerSecond;
    const std::int64_t local =
        t.utcTicks() + std::int64_t{t.offsetMinutes} * 60 * services::DateTime::ticksPerSecond;
    // Division truncates towards zero, so a time before 1970 needs rounding down: one tick before
    // midnight of 1970-01-01 gives 0 and becomes day -1.
    std::int64_t day = local / ticksPerDay;
    if (local % ticksPerDay < 0) --day;
    return day;
}

// The service's whole answer for the device time, as a public time service sends it.
std::string clockAnswer(const services::DateTime& t, const std::string& pattern) {
    const std::int64_t day = localDay(t);
    // The added 7 keeps the index from going negative: day -1 gives (-1 + 7) % 7 = 6, a Wednesday.
    const auto weekday = static_cast<std::size_t>(((day % 7) + 7) % 7);  // 1970-01-01 was a Thursday
    const services::DateTime newYear{t.year, 1, 1, 0, 0, 0, 0, t.offsetMinutes};
    // Day of the year counted from 1: for 1 February the difference is 31, which gives "032".
    const std::string ordinal =
        padded(t.year, 4) + "-" + padded(static_cast<int>(day - localDay(newYear) + 1), 3);
    // 100 ns ticks since 1601-01-01T00:00:00Z.
    constexpr std::int64_t fileTimeAt1970 = 116444736000000000;
    const std::int64_t fileTime = t.utcTicks() + fileTimeAt1970;
    const std::string offset = offsetText(t.offsetMinutes, 2, true) + ":00";
    return std::string("{\"$id\":\"1\",\"currentDateTime\":") + jsonString(formatDateTime(t, pattern)) +
           ",\"utcOffset\":" + jsonString(offset) +
           ",\"isDayLightSavingsTime\":false,\"dayOfTheWeek\":" + jsonString(kWeekdays[weekday]) +
           ",\"timeZoneName\":\"UTC\",\"currentFileTime\":" + std::to_string(fileTime) +
           ",\"ordinalDate\":" + jsonString(ordinal) + ",\"serviceResponse\":null}";
}

}  // namespace

// Walks the pattern once: quoted text and escaped characters are copied as they are, and a run of
// one letter is handled as a single field whose length sets the width.
std::string formatDateTime(const services::DateTime& t, std::string_view p) {
    if (!services::checkDateTimePattern(p).empty()) return {};
    std::string out;
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = p.find(c, i + 1);  // the check above saw it closed
            out += p.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            out += p[i + 1];
            i += 2;
            continue;
        }
        std::size_t run = 1;
        while (i + run < p.size() && p[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
            case 'y':
                // Four digits whatever the length of the run.
                out += padded(t.year, 4);
                break;
            case 'M':
                out += padded(t.month, n);
                break;
            case 'd':
                out += padded(t.day, n);
                break;
            case 'H':
                out += padded(t.hour, n);
                break;
            case 'm':
                out += padded(t.minute, n);
                break;
            case 's':
                out += padded(t.second, n);
                break;
            case 'f':
                // Pads to all seven digits first and then cuts, so leading zeros survive: 50000
                // ticks with "fff" become "0050000" and then "005".
                out += padded(t.ticks, 7).substr(0, run);
                break;
            case 'z':
                // For an offset of 60 minutes, "z" gives "+1", "zz" gives "+01" and "zzz" gives
                // "+01:00".
                out += offsetText(t.offsetMinutes, n == 1 ? 1 : 2, n == 3);
                break;
            case 'K':
                out += offsetText(t.offsetMinutes, 2, true);
                break;
            default:
                out += p.substr(i, run);
                break;
        }
        i += run;
    }
    return out;
}

WorldClockServer::WorldClockServer() = default;

WorldClockServer::~WorldClockServer() {
    stopListening();
    // A folder passed in by the caller is left in place, with the certificate files in it.
    if (m_ownFolder) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}

std::string WorldClockServer::start(const std::filesystem::path& folder) {
    if (m_started) return {};
    m_folder = folder;
    if (m_folder.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ridgeline-worldclock-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so `pattern` holds the real folder name
        // afterwards.
        if (!mkdtemp(pattern.data())) return "cannot make a folder for its certificates";
        m_folder = pattern;
        m_ownFolder = true;
    }
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec) return "cannot make " + m_folder.string() + ": " + ec.message();

    // A throwaway CA, and a certificate for 127.0.0.1 signed by it: valid for two days.
    LoopbackCertificates made;
    if (std::string error = makeLoopbackCertificates(m_folder, 2, made); !error.empty()) return error;
    m_ca = made.caCertificate.string();
    m_cert = made.serverCertificate.string();
    m_key = made.serverKey.string();
    m_started = true;
    // A port even when down from the start: the game is pointed at one address for the whole run.
    if (std::string error = listen(); !error.empty()) return error;
    // The mode may have been set to Down before start(); binding first fixes the port that url()
    // reports and a later up() takes again.
    if (mode() == Mode::Down) stopListening();
    return {};
}

std::string WorldClockServer::url() const {
    return "https://127.0.0.1:" + std::to_string(m_port) + "/api/json/est/now";
}

std::string WorldClockServer::caBundle() const { return m_ca; }

WorldClockServer::Mode WorldClockServer::mode() const {
    std::lock_guard lock(m_mutex);
    return m_mode;
}

std::string WorldClockServer::up() {
    {
        std::lock_guard lock(m_mutex);
        m_mode = Mode::Up;
    }
    // Before start() there are no certificates to serve with, so the mode is just recorded for
    // start() to act on.
    return m_started ? listen() : std::string();
}

std::string WorldClockServer::answer(std::string body) {
    {
        std::lock_guard lock(m_mutex);
        m_mode = Mode::Answer;
        m_body = std::move(body);
    }
    return m_started ? listen() : std::string();
}

std::string WorldClockServer::down() {
    {
        std::lock_guard lock(m_mutex);
        m_mode = Mode::Down;
    }
    stopListening();
    return {};
}

void WorldClockServer::setDeviceTime(const services::DateTime& now, std::string pattern) {
    std::lock_guard lock(m_mutex);
    m_deviceTime = now;
    m_pattern = std::move(pattern);
}

void WorldClockServer::setDelay(double seconds) {
    std::lock_guard lock(m_mutex);
    // A negative delay, or one that is not a number, fails the comparison and becomes 0.
    m_delay = seconds > 0.0 ? seconds : 0.0;
}

// Copies what it needs under the lock and sleeps without it, so a slow answer doesn't hold up the
// setters. The body is fixed before the delay: a change made during the wait shows in the next
// answer.
std::string WorldClockServer::respond() {
    double delay = 0.0;
    std::string body;
    {
        std::lock_guard lock(m_mutex);
        delay = m_delay;
        body = m_mode == Mode::Answer ? m_body : clockAnswer(m_deviceTime, m_pattern);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(delay);
    while (!m_stopping.load() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    return body;
}

// Listening already, or again on the port it had: the game's client keeps its address.
std::string WorldClockServer::listen() {
    // A running server needs no restart when the mode changes between Up and Answer, since
    // respond() reads the mode for each request.
    if (m_server) return {};
    auto server = std::make_unique<httplib::SSLServer>(m_cert.c_str(), m_key.c_str());
    if (!server->is_valid()) return "cannot load its certificate " + m_cert;
    server->set_keep_alive_max_count(1);  // one answer a connection: a stop never waits on an idle one
    // A few workers serve one game's requests; the default pool (a thread per core) costs every
    // scenario run a thread and a heap arena per core at start.
    server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server->Get(".*", [this](const httplib::Request&, httplib::Response& res) {
        // Counted on arrival, so requests() includes those still waiting out their delay.
        ++m_requests;
        res.set_content(respond(), "application/json");
    });
    // 0 means that no port has been bound yet. Once one is chosen it stays in m_port through
    // stops, and later calls ask for that same number.
    if (m_port == 0) {
        m_port = server->bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            m_port = 0;
            return "no free port on 127.0.0.1";
        }
    } else if (!server->bind_to_port("127.0.0.1", m_port)) {
        return "port " + std::to_string(m_port) + " on 127.0.0.1 is taken";
    }
    // Cleared before the thread starts; left over from the last stop, it would cut every delay to
    // nothing.
    m_stopping = false;
    httplib::SSLServer* raw = server.get();
    m_server = std::move(server);
    m_thread = std::thread([raw] { raw->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Returning only once the server runs lets the caller send a request straight away. If that
    // takes over five seconds, the server is taken down again and an error returned.
    while (!raw->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    if (!raw->is_running()) {
        stopListening();
        return "the server did not start listening";
    }
    return {};
}

// The order matters: m_stopping ends a delayed answer early, stop() ends the accept loop, and the
// join waits for the thread, which uses a plain pointer to the server, before the server is
// destroyed. Does nothing when nothing is listening.
void WorldClockServer::stopListening() {
    if (!m_server) return;
    m_stopping = true;
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    m_server.reset();
}

}  // namespace rl::app::scenario
