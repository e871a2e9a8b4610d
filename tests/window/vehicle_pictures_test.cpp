// The five vehicles in a real window under Xvfb at a wide and a phone-sized screen: vehicles.scenario
// takes each one in the showroom and in level 1 (pulling away in its tyre smoke), then the
// explosion of a fatal fall. Every vehicle's picture differs from the others'. Then, driven by the
// player's keys in the test's own window (ctest runs these under xvfb-run): a handbrake slide on
// the road in its smoke over its skid marks, and a run over the grass beside it in its dust. The
// pictures stay in the build folder (vehicle-screenshots/WxH/, vehicle-motion/WxH/) for a person to
// look at.

#include "window/key_events.h"
#include "window/picture_check.h"

#include "app/app_folders.h"
#include "app/game_session.h"
#include "app/scenario/extensions.h"
#include "app/scenario/scenario_parser.h"
#include "app/scenario/scenario_runner.h"
#include "app/window/game_window.h"
#include "app/window/window_front_end.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/vehicle/wheel_visuals.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pictures::difference;
using pictures::distinctColours;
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

// Level 1 in a window of its own, played by the scenario runner and the player's keys.
class RenderedMotion : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
        const auto [width, height] = GetParam();
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const char* build = std::getenv("RL_BUILD_DIR");
        shots = (build ? std::filesystem::path(build) : folders.scratch) / "vehicle-motion" / size;
        std::filesystem::remove_all(shots);
        std::filesystem::create_directories(shots);
        window = std::make_unique<rl::app::GameWindow>(rl::app::WindowSettings{width, height, false, false});
        front = std::make_unique<rl::app::WindowFrontEnd>(*window, folders.scratch / "shots", true);
        game = std::make_unique<rl::app::GameSession>(
            rl::app::SessionOptions{folders.data, folders.config, folders.state, 3, false});
        game->setFrontEnd(front.get());
        runner = std::make_unique<rl::app::scenario::ScenarioRunner>(*game, out);
        rl::app::scenario::registerScenarioExtensions(*runner);
        ASSERT_EQ(play("set prefs.str.instruction \"completed\"\nads fill off\nlaunch\nwait 6\n"), 0)
            << out.str();
    }
    void TearDown() override {
        runner.reset();
        game.reset();
        front.reset();
        window.reset();
    }
    int play(const std::string& text) {
        auto script = rl::app::scenario::parseScenario(text, "vehicle_motion");
        const auto* parsed = std::get_if<rl::app::scenario::Script>(&script);
        return parsed ? runner->run(*parsed) : -1;
    }
    // Level 1 from its start, the engine running.
    int startLevel() {
        return play(
            "goto GamePlay\ncall GameManager.allFunctions skipbuttonlvloverview\n"
            "click GameManager.enigneonbtn\nwait 1.5\nads close\n");
    }
    void key(SDL_Scancode code, bool down) { rl::app::pushKey(code, down); }
    void keys(std::initializer_list<SDL_Scancode> codes, bool down) {
        for (SDL_Scancode c : codes) key(c, down);
    }
    // Runs up to `frames` frames, until `enough` has held on `needed` frames in a row.
    int framesUntil(int frames, int needed, const std::function<bool()>& enough) {
        int held = 0;
        for (int f = 0; f < frames && held < needed; ++f) {
            runner->runFrame();
            held = enough() ? held + 1 : 0;
        }
        return held;
    }
    void frames(int n) {
        for (int f = 0; f < n; ++f) runner->runFrame();
    }
    const rl::vehicle::WheelVisuals* wheels() const {
        return game->engine().findObjectOfType<rl::vehicle::WheelVisuals>();
    }
    bool laysSkidMarks() const {
        const auto* w = wheels();
        return w && (w->marks()[0].marking || w->marks()[1].marking);
    }
    // A rear tyre's dust as thick as loose ground at speed throws it (the road throws a tenth).
    bool throwsDust() const {
        const auto* w = wheels();
        if (!w) return false;
        for (const auto& fx : w->dust)
            if (const rl::ParticleEffect* e = fx.get(); e && e->emitting && e->rate > 0.4f * w->fullDustRate)
                return true;
        return false;
    }
    Picture shoot(const std::string& name) {
        const std::filesystem::path file = shots / name;
        EXPECT_EQ(front->screenshot(file), "") << name;
        return load(file);
    }

    rl::app::AppFolders folders = rl::app::AppFolders::forScenario("");
    std::filesystem::path shots;
    std::ostringstream out;
    std::unique_ptr<rl::app::GameWindow> window;
    std::unique_ptr<rl::app::WindowFrontEnd> front;
    std::unique_ptr<rl::app::GameSession> game;
    std::unique_ptr<rl::app::scenario::ScenarioRunner> runner;
};

TEST_P(RenderedMotion, AHandbrakeSlideSmokesAndMarksTheRoadAndTheGrassThrowsDust) {
    const auto [width, height] = GetParam();
    // Up to speed on the road under the built-in driver, then a handbrake turn by the keys.
    ASSERT_EQ(startLevel(), 0) << out.str();
    ASSERT_EQ(play("autopilot on\nwait 2.5\nautopilot off\nexpect vehicle.speed > 6\n"), 0) << out.str();
    const Picture driving = shoot("driving.png");
    keys({SDL_SCANCODE_W, SDL_SCANCODE_LEFT, SDL_SCANCODE_SPACE}, true);
    EXPECT_GE(framesUntil(180, 20, [&] { return laysSkidMarks(); }), 20) << "no skid marks laid";
    const Picture slide = shoot("slide_on_road.png");
    keys({SDL_SCANCODE_W, SDL_SCANCODE_LEFT, SDL_SCANCODE_SPACE}, false);

    // From the start again, up to speed, then a swerve onto the grass beside the road and on along it.
    ASSERT_EQ(startLevel(), 0) << out.str();
    ASSERT_EQ(play("autopilot on\nwait 2.5\nautopilot off\n"), 0) << out.str();
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_RIGHT, true);
    frames(35);
    key(SDL_SCANCODE_RIGHT, false);
    key(SDL_SCANCODE_LEFT, true);
    frames(25);
    key(SDL_SCANCODE_LEFT, false);
    EXPECT_GE(framesUntil(300, 20, [&] { return throwsDust(); }), 20) << "no dust off the road";
    const Picture dust = shoot("dust_on_grass.png");
    key(SDL_SCANCODE_W, false);

    for (const Picture* p : {&driving, &slide, &dust}) {
        ASSERT_EQ(p->width, width);
        ASSERT_EQ(p->height, height);
        EXPECT_GT(distinctColours(*p), 200u) << "nearly one colour";
    }
    EXPECT_GT(difference(driving, slide), 3.0) << "the slide looks like the straight drive";
    EXPECT_GT(difference(slide, dust), 3.0) << "the dust looks like the slide";
    std::cout << "[ pictures ] " << shots.string() << '\n';
}

INSTANTIATE_TEST_SUITE_P(RenderAt, RenderedMotion,
                         ::testing::Values(std::pair{1280, 720}, std::pair{844, 390}), [](const auto& row) {
                             return std::to_string(row.param.first) + "x" + std::to_string(row.param.second);
                         });

}  // namespace
