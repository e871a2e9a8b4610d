#pragma once
// A wheel spinning about its own x axis (the showroom turns it on and off).

#include "platform/engine/behaviour.h"

class WheelsRotation : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    float rotateVal = 360.0f;  // degrees per second

protected:
    void update() override;
};
