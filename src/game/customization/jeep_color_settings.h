#pragma once
// The paint and smoke shop of the showroom.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <cstdint>

class JeepColorSettings : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Process-wide state: survives scene loads; resetStatics() gives the process-start values.
    static bool lerpcambool;  // the showroom is in its smoke view
    static void resetStatics();
};
