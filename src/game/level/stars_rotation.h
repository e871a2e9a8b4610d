#pragma once
// A pickup spinning about its own vertical axis.

#include "platform/engine/behaviour.h"

class StarsRotation : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    float speedRot = 90.0f;  // degrees per second

protected:
    void update() override;
};
