// Records, the ghost and the watched replay in a real window under Xvfb (Mesa's software renderer):
// replay_look.scenario drives level 1 for a record, races its ghost and watches the replay, with a
// screenshot of each. The screenshots stay in the build folder (replay-screenshots/) for a person
// to look at; the test checks that each is a real picture (many colours) of the window's size.
// It draws at the low quality, as the first start chooses under a software renderer: what it looks
// at is the record's and the ghost's interface, and the low frame costs half the medium one.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

std::size_t distinctColours(const std::filesystem::path& file, int& width, int& height) {
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    if (!data) return 0;
    std::unordered_set<std::uint32_t> seen;
    const std::size_t n = static_cast<std::size_t>(width) * height * 3;
    for (std::size_t i = 0; i + 2 < n; i += 3)
        seen.insert(std::uint32_t(data[i]) << 16 | std::uint32_t(data[i + 1]) << 8 | data[i + 2]);
    stbi_image_free(data);
    return seen.size();
}

TEST(ReplayLook, RecordsGhostAndWatchedReplayInARealWindow) {
    const char* build = std::getenv("RL_BUILD_DIR");
    if (!build) GTEST_SKIP() << "RL_BUILD_DIR is not set (run through ctest)";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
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
        int width = 0, height = 0;
        EXPECT_GT(distinctColours(out / (std::string(shot) + ".png"), width, height), 200u);
        EXPECT_EQ(width, 1280);
        EXPECT_EQ(height, 720);
    }
}

}  // namespace
