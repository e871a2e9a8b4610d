#pragma once
// Builds the loading screen scene: every object, widget, sound and behaviour, wired as an editor would.

#include <string>

namespace rl {
class Engine;
}

namespace rl::content {

// What the loading screen must tell the player about the saved progress (set aside, cannot be
// saved ...): an engine service the app sets before the first scene loads. Empty: nothing.
struct StoreNotice {
    std::string text;  // one line for the player, e.g. "Your saved progress could not be read; ..."
};

void buildLoadingScene(rl::Engine& engine);

}  // namespace rl::content
