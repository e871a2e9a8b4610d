#include "app/headless_game.h"

#include "app/app_folders.h"
#include "app/game_session.h"
#include "platform/engine/base/log.h"

#include <iostream>

namespace rl::app {

int runHeadlessGame(const Options& options) {
    AppFolders folders = AppFolders::forPlayer(options.prefsDir);
    Log::setEcho(true);
    Log::openFile((folders.state / "ridgeline.log").string());
    GameSession game(SessionOptions{folders.data, folders.config, folders.state, options.seed, true});
    if (!game.launch()) {
        std::cerr << "ridgeline: " << game.lastError() << '\n';
        return 1;
    }
    if (!game.storeNotice().empty()) std::cerr << "ridgeline: " << game.storeNotice() << '\n';
    // The loading screen runs 5.7 s before the menu; play a little past it at 60 frames a second.
    constexpr int kFrames = 6 * 60;
    for (int i = 0; i < kFrames && game.running() && !game.engine().quitRequested(); ++i) game.runFrame(1.0 / 60);
    const auto* scene = game.running() ? game.engine().activeScene() : nullptr;
    std::cout << "ridgeline " << RL_VERSION << ": headless run, " << game.engine().time().unscaledTime
              << " s played, scene " << (scene ? scene->name() : std::string("none")) << '\n';
    game.quit();
    Log::closeFile();
    return 0;
}

} // namespace rl::app
