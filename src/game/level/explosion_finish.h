#pragma once
// A radial push of the bodies around it, once, when it starts.

#include "platform/engine/behaviour.h"

class ExplosionFinish : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    float radius = 10.0f;
    float power = 20.0f;

protected:
    void start() override;
};
