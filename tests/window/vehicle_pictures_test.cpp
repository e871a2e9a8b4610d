// The five vehicles in a real window under Xvfb at a wide and a phone-sized screen: vehicles.scenario
// takes each one in the showroom and in level 1 (pulling away in its tyre smoke), then the
// explosion of a fatal fall. Every vehicle's picture differs from the others'. The pictures stay in
// the build folder (vehicle-screenshots/WxH/) for a person to look at.

#include "window/picture_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pictures::difference;
using pictures::load;
using pictures::onPath;
using pictures::Picture;
using pictures::pixel;

// The middle third of a picture each way, where the vehicle is.
Picture middle(const Picture& p) {
    Picture m;
    m.width = p.width / 3;
    m.height = p.height / 3;
    for (int y = m.height; y < 2 * m.height; ++y)
        for (int x = m.width; x < 2 * m.width; ++x)
            m.rgb.insert(m.rgb.end(), pixel(p, x, y), pixel(p, x, y) + 3);
    return m;
}

class VehiclePictures : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(VehiclePictures, EachVehicleLooksItsOwnInTheShowroomAndTheLevel) {
    const char* build = std::getenv("RL_BUILD_DIR");
    if (!build) GTEST_SKIP() << "RL_BUILD_DIR is not set (run through ctest)";
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is missing: tools/install-deps.sh --window installs it";
    const auto [width, height] = GetParam();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::filesystem::path out = std::filesystem::path(build) / "vehicle-screenshots" / size;
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const std::filesystem::path game = std::filesystem::path(build) / "ridgeline";
    const std::string scenario = RL_SOURCE_DIR "/tests/window/vehicles.scenario";
    const std::string command =
        "cd '" + out.string() + "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
        "xvfb-run -a -s '-screen 0 1920x1080x24' '" + game.string() + "' --windowed --screensize " + size +
        " --scenario '" + scenario + "' > vehicles.log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(out / "vehicles.log");
    std::stringstream log;
    log << logFile.rdbuf();
    ASSERT_EQ(status, 0) << log.str();

    for (const char* kind : {"showroom_", "level_"}) {
        std::vector<Picture> shots;
        for (int v = 1; v <= 5; ++v) {
            const Picture p = load(out / (kind + std::to_string(v) + ".png"));
            ASSERT_EQ(p.width, width) << kind << v;
            ASSERT_EQ(p.height, height) << kind << v;
            shots.push_back(p);
        }
        for (std::size_t i = 0; i < shots.size(); ++i)
            for (std::size_t j = i + 1; j < shots.size(); ++j)
                EXPECT_GT(difference(shots[i], shots[j]), 1.0)
                    << kind << i + 1 << " looks like " << kind << j + 1;
    }
    // The blast and the wreck it leaves are not the level as it was.
    const Picture drive = load(out / "level_5.png"), blast = load(out / "explosion.png");
    ASSERT_EQ(drive.width, blast.width);
    EXPECT_GT(difference(middle(drive), middle(blast)), 6.0);
}

INSTANTIATE_TEST_SUITE_P(Screens, VehiclePictures,
                         ::testing::Values(std::pair{1280, 720}, std::pair{844, 390}), [](const auto& row) {
                             return std::to_string(row.param.first) + "x" + std::to_string(row.param.second);
                         });

}  // namespace
