// One purchase and one daily claim, each played by the real game under a tracer that stops it at
// one write to the disk: killed there (SIGKILL), or refused there (a full disk, ENOSPC). Every
// write of the run is tried in turn. After each, the store holds all of the action or none of it,
// a full disk never stops the game, and a relaunch never pays a day twice.

#include "app/crash/game_process.h"
#include "platform/store/preference_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

fs::path tracer() {
    for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) return path;
    }
    return {};
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A scratch folder of its own for each run: a killed game cannot remove its temporary folders.
class SweepFolder {
public:
    SweepFolder() {
        std::string pattern = (fs::temp_directory_path() / "rl-action-sweep-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~SweepFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

struct Action {
    const char* name;
    const char* setup;   // played first, untraced, to make the store the action starts from
    const char* action;  // played under the tracer
    const char* after;   // played after the stop: what a relaunch does (may be empty)
    // "" when the store after `after` is sound; else what is wrong with it.
    std::string (*judge)(PreferenceStore& store);
};

// The wallet and the vehicle move together.
std::string judgePurchase(PreferenceStore& s) {
    const int coins = s.getInt("TOTALSCORE"), owned = s.getInt("UNLOCKCAR2");
    if ((coins == 700 && owned == 2) || (coins == 1200 && owned == 0)) return {};
    return "coins " + std::to_string(coins) + " with UNLOCKCAR2 " + std::to_string(owned);
}

// After the relaunch, which claims whatever is offered: day 4 paid exactly once.
std::string judgeClaim(PreferenceStore& s) {
    const int coins = s.getInt("TOTALSCORE"), day = s.getInt("LastReward");
    if (coins == 1000 && day == 4) return {};
    return "coins " + std::to_string(coins) + " with LastReward " + std::to_string(day);
}

const Action kActions[] = {
    {"purchase", "set prefs.int.TOTALSCORE 1200\nset prefs.str.instruction \"completed\"\n",
     "launch\ngoto MainMenu\nframes 1\ncall MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels 0\n"
     "call MainMenu.clickfunction LEVELSNEXTBUTTON\nset MainMenu.counterCars 1\nframes 1\n"
     "call MainMenu.clickfunction BUYBUTTON\nframes 1\n",
     "", judgePurchase},
    // Day 3 claimed 30 hours before: day 4 (1000 coins) is offered.
    {"claim",
     "set prefs.str.instruction \"completed\"\nset prefs.int.LastReward 3\n"
     "set prefs.str.LastRewardTime \"2026-12-22T04:00:00.0000000+00:00\"\n",
     "clock set 2026-12-23T10:00:00\nlaunch\nwait 6\nclick DailyRewardsInterface.buttonClaim\nframes 1\n",
     "clock set 2026-12-23T10:01:00\nlaunch\nwait 6\nclick DailyRewardsInterface.buttonClaim\nframes 1\n",
     judgeClaim},
};

// How a write is stopped: strace's fault injection on the N-th pwrite64 (SQLite writes its pages,
// its WAL frames and its shared index with it).
struct Stop {
    const char* name;
    const char* inject;  // strace's -e inject action
    bool killed;         // the game dies there, else it must play on and exit 0
};
const Stop kStops[] = {{"kill", "signal=SIGKILL", true}, {"full_disk", "error=ENOSPC", false}};

int writesOf(const std::string& straceLog) {
    int n = 0;
    std::ifstream in(straceLog);
    for (std::string line; std::getline(in, line);)
        if (line.find("pwrite64(") != std::string::npos) ++n;
    return n;
}

// A sanitizer build's leak check cannot run under a tracer and fails the traced game at its end:
// off for the games this test starts, as long as it runs.
class LeakCheckOffForChildren {
public:
    LeakCheckOffForChildren() {
        const char* old = std::getenv("ASAN_OPTIONS");
        if (old) m_old = old;
        const std::string options = m_old ? *m_old + ":detect_leaks=0" : std::string("detect_leaks=0");
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    ~LeakCheckOffForChildren() {
        if (m_old)
            ::setenv("ASAN_OPTIONS", m_old->c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
    }

private:
    std::optional<std::string> m_old;
};

TEST(ActionSweepTest, AKilledOrRefusedWriteLeavesAllOfAnActionOrNone) {
    const fs::path strace = tracer();
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (tools/install-deps.sh installs it)";
    const LeakCheckOffForChildren leakCheckOff;
    for (const Action& action : kActions) {
        SweepFolder root;
        const fs::path setup = root.path() / "setup.scenario", act = root.path() / "action.scenario",
                       after = root.path() / "after.scenario";
        writeText(setup, action.setup);
        writeText(act, action.action);
        writeText(after, action.after);
        const fs::path start = root.path() / "start";
        ASSERT_EQ(playScenario(setup, start, root.path()).exitStatus, 0);

        // A run traced but not stopped: how many writes there are to stop at.
        const fs::path counted = root.path() / "counted";
        fs::copy(start, counted, fs::copy_options::recursive);
        const std::string log = (root.path() / "writes.log").string();
        const GameRun plain = playScenario(act, counted, root.path(), -1.0, 60.0,
                                           {strace.string(), "-f", "-qq", "-o", log, "-e", "trace=pwrite64"});
        ASSERT_EQ(plain.exitStatus, 0) << plain.output;
        const int writes = writesOf(log);
        ASSERT_GT(writes, 2) << action.name << ": the action wrote nothing";

        for (const Stop& stop : kStops) {
            for (int n = 1; n <= writes; ++n) {
                const std::string where = std::string(action.name) + ", " + stop.name + " at write " +
                                          std::to_string(n) + " of " + std::to_string(writes);
                const fs::path prefs = root.path() / ("run-" + std::string(stop.name) + std::to_string(n));
                fs::copy(start, prefs, fs::copy_options::recursive);
                const GameRun run = playScenario(
                    act, prefs, root.path(), -1.0, 60.0,
                    {strace.string(), "-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64", "-e",
                     "inject=pwrite64:" + std::string(stop.inject) + ":when=" + std::to_string(n)});
                if (stop.killed) {
                    EXPECT_TRUE(run.killed) << where << ": not stopped\n" << run.output;
                } else {
                    EXPECT_EQ(run.exitStatus, 0) << where << ": the game did not play on\n" << run.output;
                }
                if (*action.after) {
                    const GameRun relaunch = playScenario(after, prefs, root.path());
                    EXPECT_EQ(relaunch.exitStatus, 0) << where << ": the relaunch\n" << relaunch.output;
                }
                PreferenceStore store;
                store.open(prefs);
                EXPECT_EQ(action.judge(store), "") << where;
                store.close();
                std::error_code ec;
                fs::remove_all(prefs, ec);
            }
        }
    }
}

}  // namespace
}  // namespace rl::app::test
