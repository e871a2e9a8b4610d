// Records, the ghost and the watched replay in a real window under Xvfb (Mesa's software renderer):
// replay_look.scenario drives level 1 for a record, races its ghost and watches the replay, with a
// screenshot of each. The screenshots stay in the build folder (replay-screenshots/) for a person
// to look at; the test checks that each is a real picture (many colours) of the window's size.
// It draws at the low quality, as the first start chooses under a software renderer: what it looks
// at is the record's and the ghost's interface, and the low frame costs half the medium one.

#include "window/picture_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pictures::distinctColours;
using pictures::load;
using pictures::onPath;
using pictures::Picture;

TEST(ReplayLook, RecordsGhostAndWatchedReplayInARealWindow) {
    const char* build = std::getenv("RL_BUILD_DIR");
    if (!build) GTEST_SKIP() << "RL_BUILD_DIR is not set (run through ctest)";
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing: tools/install-deps.sh --window installs it";
    const std::filesystem::path out = std::filesystem::path(build) / "replay-screenshots";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const std::filesystem::path game = std::filesystem::path(build) / "ridgeline";
    const std::string scenario = RL_SOURCE_DIR "/tests/window/replay_look.scenario";
    const std::string command = "cd '" + out.string() +
                                "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                                "xvfb-run -a -s '-screen 0 1280x720x24' '" + game.string() +
                                "' --quality low --scenario '" + scenario + "' > replay_look.log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(out / "replay_look.log");
    std::stringstream log;
    log << logFile.rdbuf();
    ASSERT_EQ(status, 0) << log.str();
    EXPECT_NE(log.str().find(" passed, 0 failed"), std::string::npos) << log.str();
    for (const char* shot : {"record_win_panel", "record_overview", "ghost_ahead", "ghost_gap",
                             "watch_slow_motion", "record_level_map"}) {
        SCOPED_TRACE(shot);
        const Picture p = load(out / (std::string(shot) + ".png"));
        EXPECT_GT(distinctColours(p), 200u);
        EXPECT_EQ(p.width, 1280);
        EXPECT_EQ(p.height, 720);
    }
}

}  // namespace
