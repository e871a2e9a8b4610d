#pragma once
// The game's log: information and error lines to stderr, to a log file, and to an in-memory
// capture that the scenario runner reads for `expect log`.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

enum class LogLevel { Info, Error };

class Log {
public:
    static void info(std::string_view text);
    static void error(std::string_view text);
    // A caught failure, with the name of the object it happened on (as engines log exceptions).
    static void exception(std::string_view what, std::string_view context);

    // Where lines go besides the capture. Both default off so tests stay quiet.
    static void setEcho(bool toStderr);
    static bool openFile(const std::string& path);
    static void closeFile();

    // The capture since the last clear (a launch clears it).
    static std::vector<std::string> captured();
    static bool contains(std::string_view text);
    static void clearCapture();

private:
    static void write(LogLevel level, std::string_view text);
};

}  // namespace rl
