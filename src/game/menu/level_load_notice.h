#pragma once
// A level whose data cannot be loaded: the player is taken back to the level map and told so, and
// everything else plays on. The message shows for a few seconds over the menu.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <string>

namespace rl {
class GameObject;
class TextLabel;
}  // namespace rl

class LevelLoadNotice : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    static constexpr const char* Text = "This level could not be loaded";
    static constexpr double ShowSeconds = 4.0;  // of game time in the menu

    rl::Handle<rl::GameObject> panel;  // the message's panel, hidden until a level fails
    rl::Handle<rl::TextLabel> label;   // its text

    // A level failed while another scene was on: the menu shows the notice when it starts.
    static bool pending;
    static void resetStatics() { pending = false; }

    // The level map, its banners as the map has them, and the message.
    void showNotice();
    void hideNotice();

protected:
    void start() override;
};
