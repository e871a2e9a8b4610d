#pragma once
// What a window adds to a run of the game: it hooks into each launch's engine (drawing, input,
// sound) and lets go before that engine is torn down. Headless runs have none.

#include <filesystem>
#include <string>

namespace rl {
class Engine;
}

namespace rl::app {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // After a launch made its engine, before the first scene loads.
    virtual void attach(Engine& engine) = 0;
    // Before the engine goes (quit or crash); nothing of it may be touched afterwards.
    virtual void detach() = 0;
    // Saves what the window shows as a PNG; an error message, or empty.
    virtual std::string screenshot(const std::filesystem::path& file) = 0;
};

}  // namespace rl::app
