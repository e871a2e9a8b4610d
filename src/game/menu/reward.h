#pragma once
// What one day of the daily reward gives, as the scene configures it.
// Addressed by name from scenes and scenarios: keep the spellings.

#include "platform/engine/assets.h"
#include "platform/engine/reflect.h"

#include <cstdint>
#include <string>

struct Reward {
    static const rl::ClassInfo& classInfo();

    std::string unit;         // the name of what is given, "Coins"
    std::int32_t reward = 0;  // the amount shown, 250
    rl::Sprite sprite;        // its picture

    // "250 Coins"; the unit alone for an amount below 1 (a prize that is not counted).
    std::string text() const;
};
