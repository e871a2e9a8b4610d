/*
 * Sends each line to an in-memory capture and, when switched on, to stderr and a file. info(),
 * error() and exception() all end in write(), and one mutex guards the whole shared state, so
 * several threads may log at once. The mutex is not recursive: code holding it must not call back
 * into Log.
 */
#include "platform/engine/base/log.h"

#include <iostream>

namespace rl {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::string> lines;
    bool echo = false;
    std::FILE* file = nullptr;
};
LogState& state() {
    // Built on first use, so logging works even from another file's static initialisers.
    static LogState s;
    return s;
}
}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::exception(std::string_view what, std::string_view context) {
    std::string line = "Exception: ";
    line += what;
    if (!context.empty()) {
        line += " (";
        line += context;
        line += ")";
    }
    write(LogLevel::Error, line);
}

void Log::setEcho(bool toStderr) {
    std::lock_guard lock(state().mutex);
    state().echo = toStderr;
}

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(state().mutex);
    // The earlier file is closed first, so a failed open leaves file output off.
    if (state().file) std::fclose(state().file);
    state().file = std::fopen(path.c_str(), "a");
    return state().file != nullptr;
}

void Log::closeFile() {
    std::lock_guard lock(state().mutex);
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

std::vector<std::string> Log::captured() {
    std::lock_guard lock(state().mutex);
    return state().lines;
}

bool Log::contains(std::string_view text) {
    std::lock_guard lock(state().mutex);
    for (const auto& line : state().lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void Log::clearCapture() {
    std::lock_guard lock(state().mutex);
    state().lines.clear();
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const char* tag = level == LogLevel::Info ? "[info] " : "[error] ";
    // The capture keeps the text without its tag, so contains() cannot tell an info line from an
    // error.
    s.lines.emplace_back(text);
    if (s.echo) std::cerr << tag << text << '\n';
    if (s.file) {
        std::fputs(tag, s.file);
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed per line so that the lines already written survive a crash of the process.
        std::fflush(s.file);
    }
}

}  // namespace rl
