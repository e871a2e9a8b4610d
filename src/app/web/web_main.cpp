// The game in the browser: the same session and window front end as the desktop, linked into one
// program, its frames run from the browser's animation frame. The page (pre.js) has mounted the
// persistent file system at /persistent and loaded it before main runs; the player's folders live
// there. A page opened with ?scenario=ADDRESS plays that scenario first (the tests' way in) and
// then goes on as the game in the window.

#include "app/app_folders.h"
#include "app/game_session.h"
#include "app/scenario/extensions.h"
#include "app/scenario/scenario_parser.h"
#include "app/scenario/scenario_runner.h"
#include "app/web/web_probe.h"
#include "app/window/game_window.h"
#include "app/window/window_front_end.h"
#include "platform/engine/base/log.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace rl::app {
namespace {

// Written by pre.js before main: the scenario the page asked for.
constexpr const char* kScenarioFile = "/scenario/page.scn";
// The persistent file system's mount point (pre.js).
constexpr const char* kPersistentRoot = "/persistent";

struct WebGame {
    AppFolders folders;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<WindowFrontEnd> front;
    std::unique_ptr<GameSession> session;
    double lastMs = 0.0;
};

WebGame* g_game = nullptr;

bool fileExists(const char* path) {
    std::ifstream in(path);
    return static_cast<bool>(in);
}

// The browser's frame: one game frame with the real time since the last one.
void frame(void* data) {
    auto& game = *static_cast<WebGame*>(data);
    if (!game.session || !game.session->running()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = emscripten_get_now();
    // Two browser frames may share a time stamp; the interface wants time to pass.
    double delta = game.lastMs > 0.0 ? (now - game.lastMs) / 1000.0 : 1.0 / 60.0;
    if (delta < 1e-4) delta = 1e-4;
    if (delta > 0.25) delta = 0.25;  // a tab in the background: no leap of seconds
    game.lastMs = now;
    game.session->runFrame(delta);
    if (game.session->running() && game.session->engine().quitRequested()) game.session->quit();
}

// Plays the page's scenario against the session without drawing (as fast as the headless run);
// the game then stays where the scenario left it. The summary goes to the console.
void playScenario(GameSession& session) {
    std::ifstream in(kScenarioFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = scenario::parseScenario(text.str(), "page.scn");
    if (auto* error = std::get_if<scenario::ParseError>(&parsed)) {
        std::cout << error->toString() << "\n0 passed, 0 failed" << std::endl;
        return;
    }
    scenario::ScenarioRunner runner(session, std::cout);
    scenario::registerScenarioExtensions(runner);
    runner.run(std::get<scenario::Script>(parsed));
    std::cout.flush();
}

}  // namespace
}  // namespace rl::app

int main() {
    using namespace rl::app;
    // The levels and the player's folders are where the page put them.
    setenv("RIDGELINE_ASSETS", "/assets", 0);
    setenv("XDG_DATA_HOME", "/persistent/data", 1);
    setenv("XDG_CONFIG_HOME", "/persistent/config", 1);
    setenv("XDG_STATE_HOME", "/persistent/state", 1);
    rl::Log::setEcho(true);

    static WebGame game;
    g_game = &game;
    const bool scripted = fileExists(kScenarioFile);
    // A scenario keeps to a scratch store unless the page asked for the player's (?store=player).
    const char* storeChoice = std::getenv("RIDGELINE_WEB_STORE");
    const bool playerStore = !scripted || (storeChoice && std::string(storeChoice) == "player");
    game.folders = playerStore ? AppFolders::forPlayer("") : AppFolders::forScenario("");
    (void)kPersistentRoot;

    WindowSettings ws;
    ws.openGlEs = true;  // WebGL 2
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth > 0.0 && cssHeight > 0.0) {
        ws.width = static_cast<int>(cssWidth);
        ws.height = static_cast<int>(cssHeight);
    }
    try {
        game.window = std::make_unique<GameWindow>(ws);
    } catch (const std::exception& e) {
        std::cerr << "ridgeline: " << e.what() << std::endl;
        EM_ASM({ Module.showError&& Module.showError(UTF8ToString($0)); }, e.what());
        return 2;
    }
    // The scenario plays without the window; afterwards the player has the game.
    game.front = std::make_unique<WindowFrontEnd>(*game.window, "/tmp/screenshots");
    SessionOptions options{game.folders.data, game.folders.config, game.folders.state, std::nullopt,
                           scripted};
    options.throwawayStore = !playerStore;
    game.session = std::make_unique<GameSession>(options);
    if (scripted) {
        // The scenario launches the game itself; the window joins once it is done.
        playScenario(*game.session);
        if (game.session->running()) {
            game.session->setFrontEnd(game.front.get());
            game.front->attach(game.session->engine());
        }
    } else {
        game.session->setFrontEnd(game.front.get());
        if (!game.session->launch()) {
            std::cerr << "ridgeline: " << game.session->lastError() << std::endl;
            EM_ASM({ Module.showError&& Module.showError(UTF8ToString($0)); },
                   game.session->lastError().c_str());
            return 1;
        }
        if (!game.session->storeNotice().empty())
            std::cerr << "ridgeline: " << game.session->storeNotice() << std::endl;
    }
    setProbeTarget(game.session.get(), game.window.get());
    EM_ASM({ Module.gameStarted&& Module.gameStarted(); });
    // 0: the browser's own frame rate (requestAnimationFrame).
    emscripten_set_main_loop_arg(frame, &game, 0, false);
    return 0;
}
