#pragma once
// The menu scene's controller.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <cstdint>

class MainMenu : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Process-wide state: survives scene loads; resetStatics() gives the process-start values.
    static rl::Handle<MainMenu> instance;  // the running menu scene's controller
    static std::int32_t counterCars;  // vehicle index shown in the showroom, 0..4
    static std::int32_t carSelected;  // vehicle index chosen for the level, 0..4 (number = index + 1)
    static std::int32_t levelSelected;  // 0-based index of the level to play, 0..19
    static bool showrewardedboolselection;  // the pending rewarded video was asked for by the menu: pays coins
    static void resetStatics();
};
