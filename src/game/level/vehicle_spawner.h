#pragma once
// The respawn of the player vehicle.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <cstdint>

class VehicleSpawner : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Process-wide state: survives scene loads; resetStatics() gives the process-start values.
    static rl::Handle<VehicleSpawner> instance;  // the level scene's vehicle spawner
    static void resetStatics();
};
