#pragma once
// Fails the level when the player never starts (bound to a control or a timed event of the scene).

#include "platform/engine/behaviour.h"

class LevelFailCodeForJeep : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    void whenUserDontClickPlay();
};
