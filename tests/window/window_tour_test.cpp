// The game in a real window under Xvfb (Mesa's software renderer): tour.scenario plays from launch
// over the menu, the level map and the showroom through level 1 under the autopilot to its win
// panel, taking a screenshot at each stage. The screenshots stay in the build folder
// (window-screenshots/) for a person to look at.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

std::size_t distinctColours(const Picture& p) {
    std::unordered_set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        seen.insert(std::uint32_t(p.rgb[i]) << 16 | std::uint32_t(p.rgb[i + 1]) << 8 | p.rgb[i + 2]);
    return seen.size();
}

// Mean difference per channel, 0..255.
double difference(const Picture& a, const Picture& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 255.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(WindowTour, PlaysFromLaunchToTheWinPanelInARealWindow) {
    const char* build = std::getenv("RL_BUILD_DIR");
    if (!build) GTEST_SKIP() << "RL_BUILD_DIR is not set (run through ctest)";
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing: tools/install-deps.sh --window installs it";
    const std::filesystem::path out = std::filesystem::path(build) / "window-screenshots";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const std::filesystem::path game = std::filesystem::path(build) / "ridgeline";
    const std::string scenario = RL_SOURCE_DIR "/tests/window/tour.scenario";
    // Silent sound driver and no leak report from the GL driver's own allocations.
    const std::string command = "cd '" + out.string() +
                                "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                                "xvfb-run -a -s '-screen 0 1280x720x24' '" + game.string() +
                                "' --scenario '" + scenario + "' > tour.log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(out / "tour.log");
    std::stringstream log;
    log << logFile.rdbuf();
    ASSERT_EQ(status, 0) << log.str();
    EXPECT_NE(log.str().find(" passed, 0 failed"), std::string::npos) << log.str();

    const char* stages[] = {"loading",  "daily_reward", "menu",    "level_map",
                            "showroom", "overview",     "driving", "win_panel"};
    std::vector<Picture> shots;
    for (const char* stage : stages) {
        SCOPED_TRACE(stage);
        const Picture p = load(out / (std::string(stage) + ".png"));
        ASSERT_EQ(p.width, 1280);
        ASSERT_EQ(p.height, 720);
        EXPECT_GT(distinctColours(p), 200u) << "nearly one colour";
        shots.push_back(p);
    }
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (std::size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GT(difference(shots[i], shots[j]), 3.0) << stages[i] << " looks like " << stages[j];
}

}  // namespace
