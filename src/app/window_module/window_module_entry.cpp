// The one symbol the game binary looks up in the window module (see app/window_module.h).

#include "app/window/window_game.h"
#include "app/window_module.h"

extern "C" int ridgeline_window_main(const rl::app::Options* options) {
    return options->scenarioFile.empty() ? rl::app::runWindowGame(*options)
                                         : rl::app::runWindowScenario(*options);
}
