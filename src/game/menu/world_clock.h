#pragma once
// The last answer of the world-clock service, by the names of its JSON fields. Only
// currentDateTime is read by the game; the others are kept for a look in the debugger.
// Addressed by name from scenes and scenarios: keep the spellings.

#include "platform/engine/reflect.h"

#include <cstdint>
#include <string>

struct WorldClock {
    static const rl::ClassInfo& classInfo();

    std::string currentDateTime;       // "2026-12-23T05:00-05:00", in the reward's worldClockFMT
    std::string utcOffset;             // "-05:00:00"
    std::string dayOfTheWeek;          // "Wednesday"
    std::string timeZoneName;          // "Eastern Standard Time"
    std::int64_t currentFileTime = 0;  // 100 ns ticks since 1601
    std::string ordinalDate;           // "2026-357"
    std::string serviceResponse;
};
