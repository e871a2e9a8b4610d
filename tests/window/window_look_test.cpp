// The game in a real window under Xvfb. danger_and_pedals.scenario: the gas pedal lights up while
// it is held, and the deep edge of level 1 is marked with red and white posts and rail a player can
// see. settings_page.scenario: the settings screen covers the menu behind it, at the desktop's and
// a phone's size. The screenshots stay in the build folder (window-look/) for a person to
// look at.

#include "window/picture_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pictures::load;
using pictures::onPath;
using pictures::Picture;
using pictures::pixel;

// A part of the picture, in shares of its width and height.
struct Area {
    float x0, y0, x1, y1;
};

template <class F>
void forEachPixel(const Picture& p, Area a, F f) {
    for (int y = static_cast<int>(a.y0 * p.height); y < static_cast<int>(a.y1 * p.height); ++y)
        for (int x = static_cast<int>(a.x0 * p.width); x < static_cast<int>(a.x1 * p.width); ++x) {
            const unsigned char* c = pixel(p, x, y);
            f(c[0], c[1], c[2]);
        }
}

double meanGreen(const Picture& p, Area a) {
    double sum = 0.0;
    int n = 0;
    forEachPixel(p, a, [&](int, int g, int) {
        sum += g;
        ++n;
    });
    return n > 0 ? sum / n : 0.0;
}

// Pixels of a warning red: strong red, little green and blue.
int warningRed(const Picture& p, Area a) {
    int n = 0;
    forEachPixel(p, a, [&](int r, int g, int b) { n += r > 140 && g < 80 && b < 80; });
    return n;
}

// Plays a scenario of tests/window in the game's window at a size; the log, or empty on success.
std::string playInWindow(const std::filesystem::path& out, const std::string& scenario,
                         const std::string& size) {
    const char* build = std::getenv("RL_BUILD_DIR");
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const std::filesystem::path game = std::filesystem::path(build) / "ridgeline";
    const std::string command =
        "cd '" + out.string() + "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
        "xvfb-run -a -s '-screen 0 1920x1080x24' '" + game.string() + "' --scenario '" +
        RL_SOURCE_DIR "/tests/window/" + scenario + "' --screensize " + size + " --windowed > run.log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(out / "run.log");
    std::stringstream log;
    log << logFile.rdbuf();
    return status == 0 ? std::string() : "exit status " + std::to_string(status) + "\n" + log.str();
}

bool canPlayInWindow(std::string& why) {
    if (!std::getenv("RL_BUILD_DIR"))
        why = "RL_BUILD_DIR is not set (run through ctest)";
    else if (!onPath("xvfb-run"))
        why = "xvfb-run is missing: tools/install-deps.sh --window installs it";
    return why.empty();
}

TEST(WindowLook, TheHeldGasPedalLightsAndTheDeepEdgeIsMarked) {
    std::string why;
    if (!canPlayInWindow(why)) GTEST_SKIP() << why;
    const std::filesystem::path out =
        std::filesystem::path(std::getenv("RL_BUILD_DIR")) / "window-look" / "danger";
    const std::string failed = playInWindow(out, "danger_and_pedals.scenario", "1280x720");
    ASSERT_EQ(failed, "");
    const std::string log = "see " + (out / "run.log").string();
    const Picture rest = load(out / "pedals_at_rest.png");
    const Picture held = load(out / "gas_held.png");
    const Picture edge = load(out / "deep_edge.png");
    for (const Picture* p : {&rest, &held, &edge}) ASSERT_EQ(p->width, 1280) << log;

    // The gas pedal sits at the bottom right of the screen.
    const Area gas{1125.0f / 1280, 555.0f / 720, 1235.0f / 1280, 690.0f / 720};
    EXPECT_GT(meanGreen(held, gas), meanGreen(rest, gas) + 40.0) << "the held gas pedal does not light up";

    // Right of the road ahead, above the pedals: the rail along the cliff.
    const Area roadside{0.6f, 0.35f, 0.86f, 0.74f};
    EXPECT_GT(warningRed(edge, roadside), 400);
    EXPECT_GT(warningRed(edge, roadside), 5 * warningRed(rest, roadside)) << "red there without the rail";
}

// Share of pixels in an area whose green stands out: the menu's Play button.
double greenShare(const Picture& p, Area a) {
    int n = 0, all = 0;
    forEachPixel(p, a, [&](int r, int g, int b) {
        n += g > 120 && g > r + 40 && g > b + 40;
        ++all;
    });
    return all > 0 ? static_cast<double>(n) / all : 0.0;
}

TEST(WindowLook, TheSettingsScreenCoversTheMenuAtEverySize) {
    std::string why;
    if (!canPlayInWindow(why)) GTEST_SKIP() << why;
    for (const char* size : {"1280x720", "844x390"}) {
        SCOPED_TRACE(size);
        const std::filesystem::path out = std::filesystem::path(std::getenv("RL_BUILD_DIR")) / "window-look" /
                                          (std::string("settings-") + size);
        ASSERT_EQ(playInWindow(out, "settings_page.scenario", size), "");
        const Picture menu = load(out / "menu.png");
        const Picture page = load(out / "settings_page.png");
        const Picture level = load(out / "level_settings.png");
        ASSERT_GT(menu.width, 0);
        ASSERT_EQ(page.width, menu.width);
        ASSERT_GT(level.width, 0);
        // The Play button in the middle of the menu, hidden by the screen over it.
        const Area play{0.43f, 0.45f, 0.57f, 0.52f};
        EXPECT_GT(greenShare(menu, play), 0.3);
        EXPECT_LT(greenShare(page, play), 0.01) << "the menu shows through the settings screen";
    }
}

}  // namespace
