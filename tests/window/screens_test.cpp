// The screens a player meets, with the ads that show over them, in a real window under Xvfb at the
// desktop's 1280 x 720 and a phone's 844 x 390: screens.scenario plays them and takes a screenshot
// of each. The pictures stay in the build folder (window-screenshots/screens-WxH/) for a person to
// look at; the test checks that each was taken at the window's size and shows a real screen.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>

namespace {

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Screens, EveryScreenWithItsAdsAtTheDesktopAndAPhoneSize) {
    const char* build = std::getenv("RL_BUILD_DIR");
    if (!build) GTEST_SKIP() << "RL_BUILD_DIR is not set (run through ctest)";
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing: tools/install-deps.sh --window installs it";
    const std::filesystem::path game = std::filesystem::path(build) / "ridgeline";
    const std::string scenario = RL_SOURCE_DIR "/tests/window/screens.scenario";
    const char* shots[] = {"daily_reward", "menu",        "free_coins", "quit",       "how_to_play",
                           "level_map",    "showroom",    "smoke_view", "engine_off", "driving",
                           "paused",       "out_of_fuel", "failed",     "win_panel"};
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{844, 390}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const std::filesystem::path out =
            std::filesystem::path(build) / "window-screenshots" / ("screens-" + size);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const std::string command =
            "cd '" + out.string() + "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
            "xvfb-run -a -s '-screen 0 1920x1080x24' '" + game.string() + "' --screensize " + size +
            " --scenario '" + scenario + "' > run.log 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream logFile(out / "run.log");
        std::stringstream log;
        log << logFile.rdbuf();
        ASSERT_EQ(status, 0) << log.str();
        for (const char* shot : shots) {
            SCOPED_TRACE(shot);
            int pw = 0, ph = 0, channels = 0;
            unsigned char* data =
                stbi_load((out / (std::string(shot) + ".png")).string().c_str(), &pw, &ph, &channels, 3);
            ASSERT_NE(data, nullptr);
            std::unordered_set<std::uint32_t> colours;
            for (int i = 0; i < pw * ph; i += 7)
                colours.insert(std::uint32_t(data[3 * i]) << 16 | std::uint32_t(data[3 * i + 1]) << 8 |
                               data[3 * i + 2]);
            stbi_image_free(data);
            EXPECT_EQ(pw, w);
            EXPECT_EQ(ph, h);
            EXPECT_GT(colours.size(), 100u) << "nearly one colour";
        }
    }
}

}  // namespace
