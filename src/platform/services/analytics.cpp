/*
 * Counts named events in memory and appends them as JSON lines to a file held open until
 * destruction. Logging an event updates the counters first, then formats the line and hands it to
 * the writer, so a failing disk costs lines but not counts. The writer retries a failed open and
 * remembers whether the file ends in a partial line, so that the next record starts cleanly. The
 * dependency check touches no file and answers through the event queue.
 */
#include "platform/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/engine/base/log.h"

namespace rl::services {
namespace {

std::string utcStamp(const DateTime& local) {
    const DateTime t = local.atOffset(0).value_or(local);
    char buffer[40];
    // ticks / 10'000 gives milliseconds: 1'230'000 ticks print as .123.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.ticks / 10'000);
    return buffer;
}

}  // namespace

Analytics::Analytics(const std::filesystem::path& stateDir, EventQueue& queue, const DeviceClock& clock)
    : m_path(stateDir / "analytics.jsonl"), m_queue(queue), m_clock(clock) {
    openFile();
}

Analytics::~Analytics() {
    if (m_fd >= 0) ::close(m_fd);
}

bool Analytics::openFile() {
    std::error_code ec;
    std::filesystem::create_directories(m_path.parent_path(), ec);
    // O_APPEND puts every write at the current end of the file, and mode 0600 keeps a newly
    // created file private to the user.
    m_fd = ::open(m_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        // Each later event tries to open again, so the flag limits the log to one message.
        if (!m_openFailed) {
            Log::error("Analytics: cannot open " + m_path.string() + ": " + std::strerror(errno) +
                       "; events are counted but not saved");
        }
        m_openFailed = true;
        return false;
    }
    // Read-write only to look at the last byte: a previous run that died mid-line (or hit a full disk) left a
    // partial line: start on a fresh one.
    struct stat info {};
    char last = '\n';
    if (::fstat(m_fd, &info) == 0 && info.st_size > 0 && ::pread(m_fd, &last, 1, info.st_size - 1) == 1) {
        m_needsNewline = last != '\n';
    }
    return true;
}

bool Analytics::writeLine(const std::string& line) {
    if (m_fd < 0 && !openFile()) return false;
    // Lets the failure branch tell the repairing newline from the record itself. With a prefix of
    // 1, done == 1 means only the newline went out and the file ends cleanly; done == 0 leaves the
    // flag as it was.
    const std::size_t prefix = m_needsNewline ? 1 : 0;
    const std::string text = m_needsNewline ? "\n" + line : line;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(m_fd, text.data() + done, text.size() - done);
        // A signal interrupted the write before any byte went out, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!m_writeFailed)
                Log::error("Analytics: cannot write " + m_path.string() + ": " + std::strerror(errno));
            m_writeFailed = true;
            // Part of the line went out: the next one must start on a line of its own.
            if (done > prefix)
                m_needsNewline = true;
            else if (done == prefix)
                m_needsNewline = false;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    m_needsNewline = false;
    // Clearing this after a success lets a later failure be logged again.
    m_writeFailed = false;
    return true;
}

void Analytics::logEvent(std::string_view name) {
    if (name.empty()) {
        Log::error("Analytics: an event without a name was not logged");
        return;
    }
    auto it = m_counts.find(name);
    // The lookup works on the string_view; a std::string key is built only for a name's first
    // event.
    if (it == m_counts.end()) it = m_counts.emplace(std::string(name), 0).first;
    ++it->second;
    ++m_total;

    // Built by hand to keep "time" first; the name goes through the JSON encoder for escaping.
    const std::string quotedName =
        nlohmann::json(std::string(name)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    writeLine("{\"time\":\"" + utcStamp(m_clock.now()) + "\",\"name\":" + quotedName + "}\n");
}

int Analytics::count(std::string_view name) const {
    const auto it = m_counts.find(name);
    return it == m_counts.end() ? 0 : it->second;
}

int Analytics::total() const { return m_total; }

void Analytics::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (!done) return;
    // The lambda owns the callback and doesn't capture this, so it can run after the object is
    // destroyed.
    m_queue.post([done = std::move(done)] { done(DependencyStatus::Available); });
}

}  // namespace rl::services
