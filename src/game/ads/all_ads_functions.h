#pragma once
// The single ad facade, alive across scene loads.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <cstdint>

class AllAdsFunctions : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Process-wide state: survives scene loads; resetStatics() gives the process-start values.
    static rl::Handle<AllAdsFunctions> _instance;  // the one facade object; empty until found or registered
    static bool BannerAtLeft;  // banner alignment: chooses the position column of the placements
    static void resetStatics();
};
