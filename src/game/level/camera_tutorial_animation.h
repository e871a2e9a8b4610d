#pragma once
// On the overview camera: when its flight ends, play begins.

#include "platform/engine/behaviour.h"

class CameraTutorialAnimation : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Called by the end event of the overview flight.
    void showGamePlay();
};
