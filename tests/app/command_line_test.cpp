// The command line's mistakes are said in one sentence, before any window, sound device or store
// is opened.

#include "app/command_line.h"
#include "app/crash/game_process.h"
#include "app/startup_checks.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rl::app {
namespace {

namespace fs = std::filesystem;

// Repeating one flag is harmless, but the two opposites are refused in either order, even with
// another flag between them.
TEST(CommandLine, ScreenModeFlags) {
    struct Case {
        std::vector<std::string> args;
        bool error;
        std::optional<bool> fullscreen;
    };
    const Case cases[] = {
        {{"--fullscreen"}, false, true},
        {{"--windowed"}, false, false},
        {{"--fullscreen", "--fullscreen"}, false, true},
        {{"--fullscreen", "--windowed"}, true, {}},
        {{"--windowed", "--headless", "--fullscreen"}, true, {}},
    };
    for (const Case& c : cases) {
        const ParseResult r = parseCommandLine(c.args);
        // Each case needs at least one argument, because back() on an empty list is undefined.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(!r.error.empty(), c.error) << r.error;
        if (c.error) {
            EXPECT_EQ(r.error, "ridgeline: --fullscreen and --windowed cannot be used together");
        } else {
            EXPECT_EQ(r.options.fullscreen, c.fullscreen);
        }
    }
}

// Gives each test a real folder, a plain file and a one-line scenario. The names not-yet and
// missing.scenario are never created, since tests rely on their absence.
class StartupPaths : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        m_dir = fs::temp_directory_path() / ("ridgeline-startup-" + std::to_string(::getpid()));
        // Also creates m_dir itself, so it has to come before the two files are written.
        fs::create_directories(m_dir / "folder");
        std::ofstream(m_dir / "file") << "not a folder";
        std::ofstream(m_dir / "run.scenario") << "launch\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string at(const std::string& name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

TEST_F(StartupPaths, SaysWhatIsWrongWithAPath) {
    struct Case {
        std::string scenario;
        std::string prefsDir;
        std::string error;  // empty: fine
    };
    // A preferences folder that does not exist yet is accepted. One that would lie beneath a plain
    // file is refused, and the message names that file as well as the path asked for.
    const Case cases[] = {
        {"", "", ""},
        {at("run.scenario"), at("folder"), ""},
        {at("run.scenario"), at("not-yet/made"), ""},
        {"", at("file"),
         "ridgeline: --prefs-dir '" + at("file") + "' is a file, not a folder for the saved progress"},
        {"", at("file/inside"),
         "ridgeline: --prefs-dir '" + at("file/inside") + "' cannot be made, because '" + at("file") +
             "' is a file"},
    };
    for (const Case& c : cases) {
        Options o;
        o.scenarioFile = c.scenario;
        o.prefsDir = c.prefsDir;
        EXPECT_EQ(checkStartupPaths(o), c.error) << c.scenario << " " << c.prefsDir;
    }
    // A scenario that cannot be read is said in the runner's own words, naming the file.
    Options missing;
    missing.scenarioFile = at("missing.scenario");
    // rfind with position 0 tests for a prefix; the reason inside the bracket is left unchecked.
    EXPECT_EQ(checkScenarioFile(missing).rfind(at("missing.scenario") + ":0: cannot read the file (", 0), 0u);
    // With no scenario given there is nothing to read, so the check must stay silent.
    Options none;
    EXPECT_EQ(checkScenarioFile(none), "");
}

// The real binary, without --headless and without a display: had it opened the window or the
// sound first, it would say something else.
TEST_F(StartupPaths, TheGameStopsAtAMissingScenarioBeforeOpeningAnything) {
    const fs::path binary = test::gameBinary();
    // An empty path would leave the shell to run the arguments as the command, so the test ends
    // here.
    ASSERT_FALSE(binary.empty());
    // One mistake per command line: an unreadable scenario, a preferences path that is a file, and
    // contradictory flags.
    const std::vector<std::string> commandLines = {"--scenario " + at("missing.scenario"),
                                                   "--headless --prefs-dir " + at("file"),
                                                   "--fullscreen --windowed"};
    for (const std::string& args : commandLines) {
        SCOPED_TRACE(args);
        // Removing both display variables leaves no X11 or Wayland display to find through them.
        // Standard error is merged in because popen reads standard output alone.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=none " +
                                    binary.string() + " " + args + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        // Called only after reading to the end, so the game is not cut off while still writing; it
        // waits for the command and returns its status.
        const int status = ::pclose(pipe);
        // The exit code read next has a meaning only after a normal exit.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::vector<std::string> said = test::lines(output);
        // front() below needs at least one line.
        ASSERT_FALSE(said.empty());
        // One sentence first: the game's own, or the scenario runner's naming the file.
        const bool scenario = args.rfind("--scenario ", 0) == 0;
        // Only the first line's opening is compared, and the whole output is shown on failure.
        EXPECT_EQ(said.front().rfind(scenario ? at("missing.scenario") + ":0: " : "ridgeline: ", 0), 0u)
            << output;
        // Neither a raw filesystem exception text nor messages from the ALSA sound library may
        // appear anywhere in the output, not just in the first line.
        EXPECT_EQ(output.find("filesystem error"), std::string::npos) << output;
        EXPECT_EQ(output.find("ALSA"), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace rl::app
