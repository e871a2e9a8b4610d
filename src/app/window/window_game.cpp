#include "app/window/window_game.h"

#include "app/app_folders.h"
#include "app/game_session.h"
#include "app/headless_replay.h"
#include "app/scenario/scenario_file.h"
#include "app/window/render_quality.h"
#include "app/window/window_front_end.h"
#include "game/replay/replay_codec.h"
#include "game/replay/replay_start.h"
#include "game/state/game_rules.h"
#include "platform/engine/base/log.h"
#include "platform/services/settings.h"
#include "platform/services/xdg_folders.h"
#include "platform/vehicle/follow_camera.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

namespace rl::app {
namespace {

std::filesystem::path screenshotFolder() {
    const std::filesystem::path data = services::XdgFolders().dataPath();
    return data.empty() ? std::filesystem::path("screenshots") : data / "screenshots";
}

// Opens the window or says why it cannot.
std::unique_ptr<GameWindow> openWindow(const WindowSettings& settings) {
    try {
        return std::make_unique<GameWindow>(settings);
    } catch (const std::exception& e) {
        std::cerr << "ridgeline: " << e.what() << " (--headless plays without a window)\n";
        return nullptr;
    }
}

}  // namespace

int runWindowGame(const Options& options) {
    // A replay to watch (a friend's): refused before any window opens when it cannot be played.
    std::optional<game::RunRecording> toWatch;
    if (!options.replayFile.empty()) {
        auto read = game::readReplayFile(options.replayFile);
        if (auto* error = std::get_if<std::string>(&read)) {
            std::cerr << "ridgeline: " << *error << '\n';
            return 2;
        }
        toWatch = std::move(std::get<game::RunRecording>(read));
    }
    AppFolders folders = AppFolders::forPlayer(options.prefsDir);
    Log::setEcho(true);
    Log::openFile((folders.state / "ridgeline.log").string());
    services::Settings settings(services::Settings::fileIn(folders.config));
    settings.load();
    WindowSettings ws = resolveWindowSettings(options, settings);
    // The quality of this run: the flag's, else the one kept in the settings, else medium until
    // the first level frames have chosen one.
    const std::optional<Quality> kept = parseQuality(settings.getString("graphicsQuality"));
    const std::optional<Quality> asked = parseQuality(options.quality);
    const QualitySettings quality = qualitySettings(asked ? *asked : kept ? *kept : Quality::Medium);
    vehicle::CameraSettings::bonnetView = settings.getBool("bonnetView");
    // One sample a pixel: the world smooths its own edges offscreen, as the driver suits.
    auto window = openWindow(ws);
    if (!window) return 2;
    // Without a display SDL draws off screen: right for a scenario's screenshots, not for a player.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (window->videoDriver() == "offscreen" && !(chosen && *chosen)) {
        std::cerr
            << "ridgeline: no display to open the game window on (set DISPLAY, or play with --headless)\n";
        return 2;
    }
    {
        WindowFrontEnd front(*window, screenshotFolder());
        front.setRumble(settings.getBool("rumble"));
        front.setQuality(quality);
        if (!asked && !kept) {
            const std::filesystem::path file = services::Settings::fileIn(folders.config);
            front.chooseQualityAutomatically([file](Quality q) {
                services::Settings s(file);
                s.load();  // the game may have written the file meanwhile
                s.set("graphicsQuality", std::string(qualityName(q)));
                s.save();
            });
        }
        if (!options.frameStatsFile.empty()) {
            std::string error;
            if (!front.writeFrameStats(options.frameStatsFile, error)) {
                std::cerr << "ridgeline: " << error << '\n';
                return 2;
            }
        }
        SessionOptions session{folders.data, folders.config, folders.state, options.seed, false};
        session.levelErrorsReturnToMap = true;
        GameSession game(session);
        game.setFrontEnd(&front);
        if (!game.launch()) {
            std::cerr << "ridgeline: " << game.lastError() << '\n';
            return 1;
        }
        if (!game.storeNotice().empty()) std::cerr << "ridgeline: " << game.storeNotice() << '\n';
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        const bool paced = window->vsync() != "off";
        while (game.running() && !front.closeRequested() && !game.engine().quitRequested()) {
            const auto now = Clock::now();
            if (toWatch && game.engine().activeScene() &&
                game.engine().activeScene()->name() == game::MainMenuSceneName) {
                game::startReplay(game.engine(), std::move(*toWatch), true);
                toWatch.reset();
            }
            game.runFrame(std::chrono::duration<double>(now - last).count());
            last = now;
            // Without vsync, about 60 frames a second rather than a spinning core.
            if (!paced) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
        }
        if (!window->fullscreen()) {
            int w = 0, h = 0;
            window->size(w, h);
            settings.load();  // the game may have written the file meanwhile
            rememberWindowSize(settings, w, h);
        }
        if (settings.getBool("bonnetView") != vehicle::CameraSettings::bonnetView) {
            settings.load();
            settings.set("bonnetView", vehicle::CameraSettings::bonnetView);
            settings.save();
        }
        game.quit();
    }
    window.reset();
    Log::closeFile();
    if (!options.recordFile.empty())
        if (const std::string error = saveLastRun(options.recordFile); !error.empty()) {
            std::cerr << "ridgeline: " << error << '\n';
            return 1;
        }
    return 0;
}

int runWindowScenario(const Options& options) {
    // A scenario starts from default settings: only the flags shape its window and its quality
    // (medium unless --quality says otherwise).
    const QualitySettings quality = qualitySettings(parseQuality(options.quality).value_or(Quality::Medium));
    WindowSettings ws;
    if (options.fullscreen) ws.fullscreen = *options.fullscreen;
    if (options.screenWidth > 0) {
        ws.width = options.screenWidth;
        ws.height = options.screenHeight;
    }
    auto window = openWindow(ws);
    if (!window) {
        std::cout << options.scenarioFile << ":0: no window for the scenario\n0 passed, 0 failed\n";
        return 2;
    }
    int status = 0;
    {
        // The scenario is the player: the same run as headless, only drawn.
        WindowFrontEnd front(*window, screenshotFolder(), false);
        front.setQuality(quality);
        if (!options.frameStatsFile.empty()) {
            std::string error;
            if (!front.writeFrameStats(options.frameStatsFile, error)) {
                std::cerr << "ridgeline: " << error << '\n';
                return 2;
            }
        }
        status = runScenarioFile(options, &front);
    }
    window.reset();
    return status;
}

}  // namespace rl::app
