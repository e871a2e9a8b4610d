#pragma once
// A message over the screen for a few seconds, for what the player must hear at once: a level whose
// data cannot be loaded (the player is then back on the level map, everything else playable), or
// progress that could not be saved. One in the menu and one in the level.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/task.h"

#include <string>

namespace rl {
class Engine;
class GameObject;
class TextLabel;
}  // namespace rl

class PlayerNotice : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    static constexpr const char* LevelNotLoaded = "This level could not be loaded";
    static constexpr double ShowSeconds = 4.0;  // unscaled: a frozen level still lets it go

    rl::Handle<rl::GameObject> panel;  // the message's panel, hidden until there is one
    rl::Handle<rl::TextLabel> label;   // its text

    // Asked for while another scene was on (or before any notice existed): shown at the next start.
    static std::string pending;
    static bool pendingToLevelMap;
    static void resetStatics();

    // Shows TEXT now on the live notice, or at the next scene's start.
    static void tell(rl::Engine& engine, const std::string& text);
    // The level map (the menu only), its banners as the map has them, and the level's message.
    static void levelNotLoaded(rl::Engine& engine);

    void showNotice();
    void hideNotice();
    rl::Task hideLater();

protected:
    void start() override;
};
