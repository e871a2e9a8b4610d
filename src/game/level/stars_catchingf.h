#pragma once
// Coins pulled to the vehicle while the magnet works, and always spinning.

#include "platform/engine/behaviour.h"

class StarsCatchingf : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    float speedcoins = 15.0f;       // pull speed, units per second
    int distanceCoins = 12;          // pull range, units

protected:
    void update() override;
};
