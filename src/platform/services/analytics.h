#pragma once
// The analytics service: named events appended to a local JSON-lines file and counted, plus the
// service's dependency check. Main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/base/event_queue.h"
#include "platform/services/dependency_status.h"
#include "platform/services/device_clock.h"

namespace rl::services {

class Analytics {
public:
    // Events go to stateDir/analytics.jsonl (created with its folder); timestamps come from clock.
    // Both the queue and the clock must outlive this object.
    Analytics(const std::filesystem::path& stateDir, EventQueue& queue, const DeviceClock& clock);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Appends {"time":"2026-12-23T10:00:00.123Z","name":"lvl_0_win"} as one line with one write(),
    // so a crash loses at most that line. An empty name is refused (logged, not counted).
    void logEvent(std::string_view name);

    // How often name was logged by this process; a file that cannot be written does not stop counting.
    int count(std::string_view name) const;
    // All events logged by this process.
    int total() const;

    // Completes on the main thread in a later event step (never inside this call); here the
    // desktop has everything, so the status is Available. The callback may outlive this object.
    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

    // The file events are appended to.
    const std::filesystem::path& filePath() const { return m_path; }

private:
    bool openFile();
    bool writeLine(const std::string& line);

    std::filesystem::path m_path;
    EventQueue& m_queue;
    const DeviceClock& m_clock;
    int m_fd = -1;
    bool m_openFailed = false;
    bool m_writeFailed = false;
    bool m_needsNewline = false;  // the file's last line is cut off (a crash or a full disk)
    std::map<std::string, int, std::less<>> m_counts;
    int m_total = 0;
};

}  // namespace rl::services
