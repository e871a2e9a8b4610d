#pragma once
// The in-game scene explorer (debug builds, F9): an ImGui window over the game with the scene tree,
// the chosen object's components and their fields from the class tables, the time and time
// scale, the waiting delayed calls and sequences, and the preference store's keys. It reads;
// the game goes on underneath.

#include <string>

namespace rl {
class Engine;
}

namespace rl::app {

class SceneExplorer {
public:
    // Whether this build offers the scene explorer (debug builds do).
    static bool available();

    bool shown() const { return m_shown; }
    void toggle() { m_shown = !m_shown; }
    // Inside an ImGui frame: the window, when shown.
    void draw(Engine& engine);

private:
    void drawScene(Engine& engine);
    void drawTime(Engine& engine);
    void drawStore(Engine& engine);

    bool m_shown = false;
    std::string m_selected;  // the chosen object's name and depth path, kept across frames
};

}  // namespace rl::app
