// Throwaway run folders: a run that was killed leaves its folder, and a later run removes it; a
// live run's folder, another program's folder and a link are never touched.
#include "app/crash/game_process.h"
#include "app/run_folder_lock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

class RunFolderSweepTest : public ::testing::Test {
protected:
    RunFolderSweepTest() {
        std::string pattern = (fs::temp_directory_path() / "rl-run-sweep-XXXXXX").string();
        if (::mkdtemp(pattern.data())) temp = pattern;
    }
    ~RunFolderSweepTest() override {
        for (int fd : locks) ::close(fd);
        std::error_code ec;
        fs::remove_all(temp, ec);
    }
    fs::path folder(const std::string& name, bool withProgress = true) {
        const fs::path f = temp / name;
        fs::create_directories(f / "data");
        if (withProgress) std::ofstream(f / "data" / "prefs.db") << "x";
        return f;
    }
    std::vector<std::string> runFolders() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(temp))
            if (e.path().filename().string().rfind(kRunFolderPrefix, 0) == 0)
                names.push_back(e.path().filename().string());
        return names;
    }
    fs::path temp;
    std::vector<int> locks;
};

TEST_F(RunFolderSweepTest, OnlyTheFoldersOfRunsThatAreGoneAreRemoved) {
    const fs::path live = folder("ridgeline-run-live");
    const int held = lockRunFolder(live);
    ASSERT_GE(held, 0);
    locks.push_back(held);
    const fs::path dead = folder("ridgeline-run-dead");
    ::close(lockRunFolder(dead));                                // its run ended without removing it
    const fs::path starting = folder("ridgeline-run-starting");  // no lock yet, just made
    const fs::path old = folder("ridgeline-run-oldgame");        // an older game's, no lock, two days old
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(48));
    const fs::path other = folder("someone-else-XXXX");
    const fs::path target = folder("target-of-a-link");
    fs::create_directory_symlink(target, temp / "ridgeline-run-link");
    ::close(lockRunFolder(target));

    EXPECT_EQ(sweepDeadRunFolders(temp), 2);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(live / "data" / "prefs.db")) << "a live run's folder";
    EXPECT_TRUE(fs::exists(starting / "data" / "prefs.db")) << "a run that has not taken its lock yet";
    EXPECT_TRUE(fs::exists(other / "data" / "prefs.db"));
    EXPECT_TRUE(fs::is_symlink(temp / "ridgeline-run-link"));
    EXPECT_TRUE(fs::exists(target / "data" / "prefs.db")) << "swept through a link";
}

// The real game, killed in the middle of a scenario, leaves its folder; the next run sweeps it.
TEST_F(RunFolderSweepTest, AKilledRunsFolderIsSweptByTheNextRun) {
    const fs::path scenario = temp / "long.scenario";
    std::ofstream(scenario) << "launch\nwait 1000000\n";  // far longer than the kill
    const fs::path prefs = temp / "prefs";
    const GameRun first = playScenario(scenario, prefs, temp, 1.0, 30.0);
    ASSERT_TRUE(first.killed) << first.output;
    const std::vector<std::string> left = runFolders();
    ASSERT_EQ(left.size(), 1u) << "a killed run leaves its folder";
    // The next run, killed too, removes the first one's folder and leaves its own.
    const GameRun second = playScenario(scenario, prefs, temp, 1.0, 30.0);
    ASSERT_TRUE(second.killed) << second.output;
    const std::vector<std::string> leftNow = runFolders();
    ASSERT_EQ(leftNow.size(), 1u);
    EXPECT_NE(leftNow[0], left[0]);

    const fs::path quick = temp / "quick.scenario";
    std::ofstream(quick) << "echo done\n";
    const GameRun next = playScenario(quick, prefs, temp);
    ASSERT_EQ(next.exitStatus, 0) << next.output;
    EXPECT_TRUE(runFolders().empty()) << "left: " << runFolders().size();
}

}  // namespace
}  // namespace rl::app::test
