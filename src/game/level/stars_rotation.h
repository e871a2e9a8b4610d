#pragma once
// A pickup spinning about its own vertical axis.

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

class StarsRotation : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    float speedRot = 90.0f;  // degrees per second

protected:
    void update() override;

private:
    // The last frame's turn: frames of one length (every headless frame) reuse it.
    float m_turnDegrees = 0.0f;
    rl::Quat m_turn = rl::identityRotation();
};
