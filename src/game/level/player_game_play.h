#pragma once
// The player vehicle's behaviour.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <cstdint>

class PlayerGamePlay : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Process-wide state: survives scene loads; resetStatics() gives the process-start values.
    static rl::Handle<PlayerGamePlay> instance;  // the behaviour on the vehicle being driven
    static bool magnetEffectBool;  // the magnet effect is active: coins fly to the vehicle
    static bool savePositionRotation;  // a checkpoint pose waits to be copied into the level controller
    static bool checkforbtnrespawn;  // the vehicle fell into a respawn zone and waits for the respawn
    static bool failOnceOnfuel;  // the out-of-fuel sequence has run and must not run again
    static void resetStatics();
};
