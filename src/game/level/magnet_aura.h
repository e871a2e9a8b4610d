#pragma once
// Shows the magnet's pull round the vehicle while it works: its particle effect emits only while
// the magnet is on. On the effect's object.

#include "platform/engine/behaviour.h"

class MagnetAura : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

protected:
    void update() override;
};
