#pragma once
// The level scene's controller.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <cstdint>

class GameManager : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Process-wide state: survives scene loads; resetStatics() gives the process-start values.
    static rl::Handle<GameManager> instance;  // the running level scene's controller
    static std::int32_t starsLifeCounter;  // lives of the current run, shown on the HUD
    static std::int32_t levelsCoinsCounter;  // coins picked up in the current run
    static float levelTotaltimer;  // the level clock, seconds
    static bool failBool;  // request: show the level-failed panel on the next frame
    static bool fuelalertbool;  // the low-fuel alarm has sounded in this run
    static bool vehiclefallfailbool;  // the pending rewarded video respawns the vehicle after a fall
    static bool vehiclefueloutfailbool;  // the pending rewarded video refills the tank
    static void resetStatics();
};
