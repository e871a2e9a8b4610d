/*
 * Turns its object about the local y axis at a steady rate, rebuilding the stored rotation only
 * when the frame's angle changes.
 */
#include "game/level/stars_rotation.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& StarsRotation::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<StarsRotation>("StarsRotation", &rl::Behaviour::classInfo())
            .field("speedRot", &StarsRotation::speedRot)
            .build();
    return info;
}

void StarsRotation::update() {
    const float degrees = speedRot * static_cast<float>(time().deltaTime);
    // At 90 degrees per second a 0.02 s frame gives 1.8 degrees. Comparing the product also
    // catches a change of speedRot.
    if (degrees != m_turnDegrees) {
        m_turn = rl::eulerTurn({0.0f, degrees, 0.0f});
        m_turnDegrees = degrees;
    }
    gameObject().rotateLocal(m_turn);
}
