// The store survives the game being killed at any moment. A child game buys a vehicle, collects a
// menu video's reward and finishes level 1 over and over, echoing after each step what it
// committed; it is killed with SIGKILL at a random (seeded) moment, and the next start, which only
// reads, must find every reported write and no value the sequence never passed through.

#include "app/crash/game_process.h"
#include "platform/store/preference_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace rl::app::test {
namespace {

namespace fs = std::filesystem;

// The keys the writer touches, each with how a scenario reads it; values are kept as the scenario
// prints them (355, "completed").
struct Key {
    const char* name;
    bool text;
};
constexpr Key kKeys[] = {{"TOTALSCORE", false},   {"TOTALCOINS", false}, {"UNLOCKCAR2", false},
                         {"UNLOCKLEVELS", false}, {"stars0", false},     {"instruction", true}};

using State = std::map<std::string, std::string>;

State freshInstall() {
    State s;
    for (const Key& k : kKeys) s[k.name] = k.text ? "\"\"" : "0";
    return s;
}

std::string path(const Key& k) { return std::string("prefs.") + (k.text ? "str." : "int.") + k.name; }

int intOf(const State& s, const std::string& key) { return std::stoi(s.at(key)); }

// One step of the writer: the writes it commits, in order, then an echo of its number.
struct Step {
    std::vector<std::pair<std::string, std::string>> writes;
    State after;
};

// The writer's scenario from a known store state, and the state after each of its steps.
class WriterPlan {
public:
    WriterPlan(const State& start, int cycles, int& serial) : m_state(start) {
        m_text << "ads latency 0\nlaunch\ngoto MainMenu\nframes 1\n";
        m_text << "set prefs.str.instruction \"completed\"\n";
        write("instruction", "\"completed\"");
        endStep();
        for (int c = 0; c < cycles; ++c) {
            buyVehicle2();
            watchMenuVideo();
            finishLevel1(++serial);
        }
    }

    std::string text() const { return m_text.str(); }
    const std::vector<Step>& steps() const { return m_steps; }

private:
    void write(const std::string& key, const std::string& value) {
        m_pending.writes.emplace_back(key, value);
        m_state[key] = value;
    }
    void expectState() {
        for (const Key& k : kKeys) m_text << "expect " << path(k) << " == " << m_state[k.name] << "\n";
    }
    void endStep() {
        expectState();
        m_pending.after = m_state;
        m_steps.push_back(std::move(m_pending));
        m_pending = {};
        m_text << "echo step " << m_steps.size() << "\n";
    }

    // The coins for vehicle 2 are set first, so that the purchase brings the wallet back.
    void buyVehicle2() {
        const int wallet = intOf(m_state, "TOTALSCORE");
        m_text << "set prefs.int.UNLOCKCAR2 0\n";
        write("UNLOCKCAR2", "0");
        m_text << "set prefs.int.TOTALSCORE " << wallet + 500 << "\n";
        write("TOTALSCORE", std::to_string(wallet + 500));
        m_text << "call MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels 0\n"
                  "call MainMenu.clickfunction LEVELSNEXTBUTTON\nset MainMenu.counterCars 1\nframes 1\n"
                  "call MainMenu.clickfunction BUYBUTTON\n";
        write("UNLOCKCAR2", "2");  // the key first, then the coins
        write("TOTALSCORE", std::to_string(wallet));
        endStep();
    }

    void watchMenuVideo() {
        m_text << "until AllAdsFunctions.rewardBasedVideo.loaded == true within 2\n"
                  "call MainMenu.clickfunction VIDEOBUTTON\ncall MainMenu.clickfunction REWARDVIDEOBUTTON\n"
                  "frames 1\nads watch\nframes 1\ncall MainMenu.clickfunction CLOSEREWARDBUTTON\n";
        write("TOTALSCORE", std::to_string(intOf(m_state, "TOTALSCORE") + 250));
        endStep();
    }

    // One coin and the finish line; the win panel credits the lifetime coins plus this run's.
    void finishLevel1(int serial) {
        const int coins = 1 + serial % 9;
        m_text << "set prefs.int.TOTALCOINS " << coins << "\n";
        write("TOTALCOINS", std::to_string(coins));
        m_text << "goto GamePlay\ncall GameManager.allFunctions skipbuttonlvloverview\n"
                  "click GameManager.enigneonbtn\ntrigger coin\ntrigger Finish\n"
                  "until GameManager.gamePlayPanels[2].active == true within 10\n"
                  "until LevelRewardCount.completePanelButtons[0].active == true within 30\n";
        write("stars0", "6");  // a run of a few seconds: three stars
        if (intOf(m_state, "UNLOCKLEVELS") < 1) write("UNLOCKLEVELS", "1");
        write("TOTALCOINS", std::to_string(coins + 1));
        write("TOTALSCORE", std::to_string(intOf(m_state, "TOTALSCORE") + coins + 1));
        endStep();
        m_text << "goto MainMenu\n";
    }

    State m_state;
    Step m_pending;
    std::vector<Step> m_steps;
    std::ostringstream m_text;
};

// The number of the last "step N" line of OUTPUT; 0 before the first.
std::size_t lastReportedStep(const std::string& output) {
    std::size_t last = 0;
    for (const std::string& line : lines(output))
        if (line.rfind("step ", 0) == 0) last = std::stoul(line.substr(5));
    return last;
}

// A scenario that only reads: it expects EXPECTED and so prints, for each key that differs, what
// the store holds ("FAIL: prefs.int.TOTALSCORE == 350 (got 100)").
std::string readerScenario(const State& expected) {
    std::ostringstream s;
    s << "launch\n";
    for (const Key& k : kKeys) s << "expect " << path(k) << " == " << expected.at(k.name) << "\n";
    s << "expect nolog \"set aside\"\nexpect nolog \"be saved\"\n";
    return s.str();
}

// What the reader found; the error is set when it found something else than a readable store.
State readBack(const GameRun& run, const State& expected, std::string& error) {
    State seen = expected;
    if (run.killed || (run.exitStatus != 0 && run.exitStatus != 1)) {
        error = "the reading game did not run through (status " + std::to_string(run.exitStatus) + "):\n" +
                run.output;
        return seen;
    }
    for (const std::string& line : lines(run.output)) {
        const auto fail = line.find(": FAIL: ");
        if (fail == std::string::npos) continue;
        const std::string what = line.substr(fail + 8);
        bool known = false;
        for (const Key& k : kKeys) {
            const std::string prefix = path(k) + " == ";
            const auto got = what.find(" (got ");
            if (what.rfind(prefix, 0) != 0 || got == std::string::npos || what.back() != ')') continue;
            seen[k.name] = what.substr(got + 6, what.size() - got - 7);
            known = true;
        }
        if (!known) error += "the reading game: " + line + "\n";
    }
    return seen;
}

// Every value a key may hold after a kill: the one of the last reported step, or one written by
// the step under way.
std::string checkAgainstPlan(const State& seen, const State& reported, const Step* underWay) {
    std::string error;
    for (const Key& k : kKeys) {
        std::set<std::string> allowed{reported.at(k.name)};
        if (underWay)
            for (const auto& [key, value] : underWay->writes)
                if (key == k.name) allowed.insert(value);
        if (!allowed.count(seen.at(k.name))) {
            error += std::string(k.name) + " holds " + seen.at(k.name) + "; allowed:";
            for (const auto& a : allowed) error += " " + a;
            error += "\n";
        }
    }
    return error;
}

// Nothing beside the store but its own files: no damaged copy was set aside.
std::string leftovers(const fs::path& dir) {
    std::string out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "prefs.db" && name != "prefs.db-wal" && name != "prefs.db-shm" && name != "prefs.lock")
            out += " " + name;
    }
    return out;
}

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (gameBinary().empty()) FAIL() << "no ridgeline binary: build the ridgeline target";
    }

    rl::test::TempDir m_scratch{"rl-crash"};
    fs::path m_root = m_scratch.path();
};

constexpr int kCycles = 2;

// The plan is the game's own behaviour: played to its end, every expectation holds.
TEST_F(CrashSafetyTest, TheWritersPlanIsWhatTheGameDoes) {
    int serial = 0;
    const WriterPlan plan(freshInstall(), kCycles, serial);
    std::ofstream(m_root / "writer.scenario") << plan.text();
    fs::create_directories(m_root / "tmp");
    const GameRun run = playScenario(m_root / "writer.scenario", m_root / "prefs", m_root / "tmp");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(lastReportedStep(run.output), plan.steps().size()) << run.output;

    std::ofstream(m_root / "reader.scenario") << readerScenario(plan.steps().back().after);
    const GameRun read = playScenario(m_root / "reader.scenario", m_root / "prefs", m_root / "tmp");
    EXPECT_EQ(read.exitStatus, 0) << read.output;

    PreferenceStore store;
    ASSERT_EQ(store.open(m_root / "prefs").status, OpenStatus::Opened);
    std::vector<std::string> expectedKeys;
    for (const Key& k : kKeys) expectedKeys.emplace_back(k.name);
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(store.keys(), expectedKeys) << "the writer stores keys the plan does not know";
}

// Kill, read, go on from what was read; in chains on their own stores, side by side.
TEST_F(CrashSafetyTest, EveryReportedWriteSurvivesASigkillAndNothingElseAppears) {
    constexpr int kKills = 200;
    const int chains = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));

    // How long a whole writer takes on this build and machine: the kills fall anywhere in it, from
    // the start-up to the last step.
    int serial = 0;
    {
        const WriterPlan plan(freshInstall(), kCycles, serial);
        std::ofstream(m_root / "writer.scenario") << plan.text();
        fs::create_directories(m_root / "tmp");
    }
    const GameRun whole = playScenario(m_root / "writer.scenario", m_root / "timing", m_root / "tmp");
    ASSERT_EQ(whole.exitStatus, 0) << whole.output;

    std::atomic<int> kills{0}, stepsReported{0};
    std::vector<std::string> failures(static_cast<std::size_t>(chains));
    auto chain = [&](int id) {
        std::mt19937_64 random(0x5eed + static_cast<std::uint64_t>(id));
        std::uniform_real_distribution<double> killAfter(0.005, whole.seconds * 1.05);
        const fs::path dir = m_root / ("chain" + std::to_string(id));
        const fs::path prefs = dir / "prefs";
        fs::create_directories(dir / "tmp");
        State state = freshInstall();
        int chainSerial = 0;
        int chainKills = 0;
        std::string& failure = failures[static_cast<std::size_t>(id)];
        const int share = kKills / chains + (id < kKills % chains ? 1 : 0);
        for (int round = 0; chainKills < share && failure.empty() && round < 3 * share; ++round) {
            const WriterPlan plan(state, kCycles, chainSerial);
            std::ofstream(dir / "writer.scenario") << plan.text();
            const GameRun writer =
                playScenario(dir / "writer.scenario", prefs, dir / "tmp", killAfter(random));
            if (writer.killed) {
                ++chainKills;
            } else if (writer.exitStatus != 0) {
                failure = "round " + std::to_string(round) + ": the writer failed:\n" + writer.output;
                break;
            }
            const std::size_t reported = lastReportedStep(writer.output);
            stepsReported += static_cast<int>(reported);
            const State& last = reported ? plan.steps()[reported - 1].after : state;
            const Step* underWay = reported < plan.steps().size() ? &plan.steps()[reported] : nullptr;

            std::ofstream(dir / "reader.scenario") << readerScenario(last);
            const GameRun reader = playScenario(dir / "reader.scenario", prefs, dir / "tmp");
            std::string error;
            const State seen = readBack(reader, last, error);
            error += checkAgainstPlan(seen, last, underWay);
            if (const std::string extra = leftovers(prefs); !extra.empty())
                error += "set aside:" + extra + "\n";
            if (!error.empty()) {
                failure = "round " + std::to_string(round) + ", killed after step " +
                          std::to_string(reported) + " at " + std::to_string(writer.seconds) + " s:\n" +
                          error;
                break;
            }
            state = seen;
        }
        kills += chainKills;
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < chains; ++id) threads.emplace_back(chain, id);
    for (auto& t : threads) t.join();

    for (const std::string& f : failures) EXPECT_TRUE(f.empty()) << f;
    std::cout << "[ crash    ] " << kills << " kills survived (" << chains << " chains, a whole writer "
              << whole.seconds << " s, " << stepsReported << " steps reported before the kills)\n";
    EXPECT_GE(kills.load(), kKills);
}

}  // namespace
}  // namespace rl::app::test
