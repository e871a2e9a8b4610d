#pragma once
// Coins pulled to the vehicle while the magnet works, and always spinning.

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

class StarsCatchingf : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    float speedcoins = 15.0f;  // pull speed, units per second
    int distanceCoins = 12;    // pull range, units

protected:
    void update() override;

private:
    // The last frame's spin: frames of one length (every headless frame) reuse it.
    float m_turnDegrees = 0.0f;
    rl::Quat m_turn = rl::identityRotation();
};
