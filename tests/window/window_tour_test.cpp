// The game in a real window under Xvfb (Mesa's software renderer): tour.scenario plays from launch
// over the menu, the level map and the showroom through level 1 (its overview, driving, the pause
// panel, a fall, the win panel) and on to a drive in each other level look, taking a screenshot at
// each stage, at 1280x720 and at a phone's landscape 844x390. Each picture must be a real picture
// and differ from the one before it. The screenshots stay in the build folder
// (window-screenshots/SIZE/, printed) for a person to look at.

#include "window/picture_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using pictures::difference;
using pictures::distinctColours;
using pictures::load;
using pictures::onPath;
using pictures::Picture;

// Plays tour.scenario in a window of `width` x `height` with its screenshots in `folder`; the
// scenario's output goes to tour.log there.
int playTour(const std::filesystem::path& game, const std::filesystem::path& folder, int width, int height) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string scenario = RL_SOURCE_DIR "/tests/window/tour.scenario";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Silent sound driver and no leak report from the GL driver's own allocations.
    const std::string command = "cd '" + folder.string() +
                                "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                                "xvfb-run -a -s '-screen 0 " + size + "x24' '" + game.string() +
                                "' --screensize " + size + " --scenario '" + scenario + "' > tour.log 2>&1";
    return std::system(command.c_str());
}

std::string readLog(const std::filesystem::path& folder) {
    std::ifstream logFile(folder / "tour.log");
    std::stringstream log;
    log << logFile.rdbuf();
    return log.str();
}

TEST(WindowTour, PlaysFromLaunchToTheWinPanelAndFourMoreLevelsAtTwoSizes) {
    const char* build = std::getenv("RL_BUILD_DIR");
    if (!build) GTEST_SKIP() << "RL_BUILD_DIR is not set (run through ctest)";
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing: tools/install-deps.sh --window installs it";
    const std::filesystem::path out = std::filesystem::path(build) / "window-screenshots";
    const std::filesystem::path game = std::filesystem::path(build) / "ridgeline";
    struct Size {
        int width, height;
    };
    // A desktop window and a phone held sideways; both tours at once.
    const Size sizes[] = {{1280, 720}, {844, 390}};
    std::vector<std::filesystem::path> folders;
    std::vector<int> statuses(std::size(sizes), -1);
    std::vector<std::thread> runs;
    for (std::size_t k = 0; k < std::size(sizes); ++k) {
        folders.push_back(out / (std::to_string(sizes[k].width) + "x" + std::to_string(sizes[k].height)));
        runs.emplace_back(
            [&, k] { statuses[k] = playTour(game, folders[k], sizes[k].width, sizes[k].height); });
    }
    for (std::thread& t : runs) t.join();
    std::cout << "[ pictures ] " << out.string() << '\n';

    const char* stages[] = {
        "loading",         "daily_reward", "menu", "level_map", "showroom",       "overview",
        "driving",         "pause",        "fall", "win_panel", "driving_autumn", "driving_winter",
        "driving_evening", "driving_night"};
    for (std::size_t k = 0; k < std::size(sizes); ++k) {
        SCOPED_TRACE(folders[k].filename().string());
        const std::string log = readLog(folders[k]);
        ASSERT_EQ(statuses[k], 0) << log;
        EXPECT_NE(log.find(" passed, 0 failed"), std::string::npos) << log;
        Picture previous;
        const char* previousStage = "";
        for (const char* stage : stages) {
            SCOPED_TRACE(stage);
            const Picture p = load(folders[k] / (std::string(stage) + ".png"));
            ASSERT_EQ(p.width, sizes[k].width);
            ASSERT_EQ(p.height, sizes[k].height);
            EXPECT_GT(distinctColours(p), 200u) << "nearly one colour";
            if (!previous.rgb.empty()) {
                EXPECT_GT(difference(previous, p), 3.0) << stage << " looks like " << previousStage;
            }
            previous = p;
            previousStage = stage;
        }
    }
}

}  // namespace
