#pragma once
// How big a widget is on screen, in a reference canvas of 1280 x 720 units scaled to the window.
// Where it sits is its object's position: x and y in canvas units from the top-left corner.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rl {

class UiRect : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    Vec2 size{100.0f, 40.0f};
    bool panel = false;  // a panel background (drawn behind its children)
    Color background{0.0f, 0.0f, 0.0f, 0.0f};
    // On a screen wider than 16:9 a widget moves with the one it is under; this one keeps to the
    // side of the screen where it stands (a picture of a driving control on a help page).
    bool keepsOwnSide = false;
};

}  // namespace rl
