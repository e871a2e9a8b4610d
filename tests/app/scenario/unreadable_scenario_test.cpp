// A scenario path that names no readable file (a folder, a device, a FIFO, a missing file) is a
// run that could not be done: exit 2 with a line naming the path, never "0 passed, 0 failed" with
// exit 0, never a wait or an endless read.
#include "app/crash/game_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

TEST(UnreadableScenarioTest, ANonFileIsExitTwoNamingThePath) {
    std::string pattern = (fs::temp_directory_path() / "rl-unreadable-scenario-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path dir = pattern;
    ASSERT_EQ(::mkfifo((dir / "fifo.scenario").c_str(), 0600), 0);
    struct Case {
        fs::path path;
        const char* why;
    };
    const Case cases[] = {
        {dir, "is a folder"},
        {"/dev/zero", "is a device"},
        {dir / "fifo.scenario", "is a FIFO"},
        {dir / "missing.scenario", "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const GameRun run = playScenario(c.path, dir / "prefs", dir, -1.0, 20.0);
        EXPECT_FALSE(run.killed) << "it hung";
        EXPECT_EQ(run.exitStatus, 2) << run.output;
        EXPECT_NE(run.output.find(c.path.string() + ":0: cannot read the file"), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(c.why), std::string::npos) << run.output;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace rl::app::test
