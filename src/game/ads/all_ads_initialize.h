#pragma once
// The start-up of the ad networks and services.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <cstdint>

class AllAdsInitialize : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Process-wide state: survives scene loads; resetStatics() gives the process-start values.
    static bool initializeOnce;  // ad placements not yet created in this process (the one static that starts true)
    static void resetStatics();
};
