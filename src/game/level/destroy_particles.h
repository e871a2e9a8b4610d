#pragma once
// An effect object that removes itself 3 s after it starts.

#include "platform/engine/behaviour.h"

class DestroyParticles : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

protected:
    void start() override;
};
