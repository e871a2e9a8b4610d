#pragma once
// What the daily reward shows while the world-clock service cannot be reached: an opaque notice
// over the reward row (the row, the countdown and the Claim button stay under it, as the reward
// keeps them) saying so, with a retry and a way back; and a badge over the menu's countdown, which
// would read 00:00:00. Both go as soon as the clock is set.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

namespace rl {
class Button;
class GameObject;
class TextLabel;
}  // namespace rl

class TimeServerNotice : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    rl::Handle<rl::GameObject> panelNotice;  // over the reward panel's row
    rl::Handle<rl::GameObject> menuBadge;    // over the main panel's countdown
    rl::Handle<rl::TextLabel> message;       // the notice's text
    rl::Handle<rl::Button> retryButton;      // asks again
    rl::Handle<rl::Button> closeButton;      // back to the menu, as the panel's own close

    static constexpr const char* Unreachable =
        "The time server cannot be reached, so today's reward cannot be checked. Check your "
        "connection and try again.";
    static constexpr const char* Connecting = "Connecting to the time server...";

    // Asks the world clock again, with its retries; the notice says so while it waits.
    void retry();

protected:
    void update() override;

private:
    bool m_asking = false;  // a retry is under way
};
