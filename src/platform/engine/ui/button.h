#pragma once
// A pressable button: an interactable flag, a picture and the handlers bound to it.

#include "platform/engine/assets.h"
#include "platform/engine/component.h"

#include <functional>
#include <string>
#include <vector>

namespace rl {

class Button : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    bool interactable = true;
    Sprite sprite;
    std::string caption;  // text drawn on the button, if any

    void onClick(std::function<void()> handler) { m_handlers.push_back(std::move(handler)); }
    std::size_t handlerCount() const { return m_handlers.size(); }
    // Whether a player could press it now: shown in the hierarchy and interactable.
    bool pressable() const;
    // Presses it as a player would; returns false (and does nothing) when not pressable.
    bool click();

    // Held state for buttons that act while held (the driving pedals).
    bool pressed = false;

private:
    std::vector<std::function<void()>> m_handlers;
};

}  // namespace rl
