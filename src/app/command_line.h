#pragma once
// The game's command line: flags, their values and the usage text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rl::app {

struct Options {
    bool headless = false;
    std::string scenarioFile;  // empty: no scenario
    std::string prefsDir;      // empty: the XDG data folder (or a fresh one for scenarios)
    std::optional<std::uint64_t> seed;
    std::string recordFile;  // --record FILE: the run driven is kept there as a replay
    std::string replayFile;  // --replay FILE: the replay is played (headless: its summary printed)
    bool showVersion = false;
    bool showHelp = false;
    // Window flags.
    std::optional<bool> fullscreen;  // --fullscreen / --windowed
    int screenWidth = 0;             // --screensize WxH; 0 = remembered or default
    int screenHeight = 0;
    std::string frameStatsFile;  // --frame-stats FILE: each drawn frame's timings as JSON lines
    std::string quality;         // --quality low|medium|high for this run; empty = the settings'
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty when the command line is fine
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace rl::app
