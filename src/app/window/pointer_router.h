#pragma once
// Mouse and touch on the user interface: a press on a button holds it (`pressed`, for the pedals)
// and a release over the same button clicks it, as a player's tap does; a draggable slider follows
// the pointer; the on-screen steering wheel and joystick follow it while held. Several fingers at
// once each hold their own control.

#include "app/window/control_holds.h"
#include "app/window/widget_list.h"

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

#include <vector>

namespace rl::app {

class PointerRouter {
public:
    explicit PointerRouter(ControlHolds& holds) : m_holds(holds) {}

    // Points are in canvas units; `items` is this frame's widget list.
    void press(InputSource pointer, Vec2 point, const std::vector<WidgetItem>& items);
    void move(InputSource pointer, Vec2 point);
    void release(InputSource pointer, Vec2 point, const std::vector<WidgetItem>& items);
    // Lets every pointer go without clicking (an ad took the screen, the scene changed).
    void cancelAll();

    bool holdsWheel() const { return holding(WidgetKind::SteeringWheel); }
    bool holdsJoystick() const { return holding(WidgetKind::Joystick); }
    std::size_t grabCount() const { return m_grabs.size(); }

private:
    struct Grab {
        InputSource pointer;
        WidgetKind kind;
        Handle<Component> target;
        CanvasRect rect;
    };
    bool holding(WidgetKind kind) const;
    void follow(Grab& grab, Vec2 point);
    void letGo(Grab& grab);

    ControlHolds& m_holds;
    std::vector<Grab> m_grabs;
};

}  // namespace rl::app
