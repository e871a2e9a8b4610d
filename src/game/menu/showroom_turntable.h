#pragma once
// Turns the showroom's vehicles slowly on their stage while the showroom is shown and the player
// leaves it alone; a drag turns them by hand and the slow turn waits a moment after it. In the smoke
// view they glide back to their three-quarter pose and hold still, so the camera finds the tyre.
// Hidden showroom: back at the pose at once.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

class ShowroomTurntable : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    rl::Handle<rl::GameObject> showroomPanel;  // turns only while this is shown
    float degreesPerSecond = 14.0f;            // the slow turn
    float idleSeconds = 1.5f;                  // before the slow turn starts, and after a drag

    // Turns by `degrees` now (a drag); ignored outside the showroom or in the smoke view.
    void drag(float degrees);
    bool turning() const;  // shown and free to turn (not in the smoke view)
    float angle() const { return m_angle; }

protected:
    void update() override;

private:
    float m_angle = 0.0f;  // degrees about the stage's up axis, 0 = the built pose
    double m_idle = 0.0;   // unscaled seconds since the showroom opened or was last dragged
};
