/*
 * Builds the reflection table that lets WorldClock be reached by field name, each name spelled as
 * the member is. The table is a function-local static, made on the first call of classInfo and
 * returned by reference from then on.
 */
#include "game/menu/world_clock.h"

#include "platform/engine/type_desc.h"

const rl::ClassInfo& WorldClock::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<WorldClock>("WorldClock")
                                          .field("currentDateTime", &WorldClock::currentDateTime)
                                          .field("utcOffset", &WorldClock::utcOffset)
                                          .field("dayOfTheWeek", &WorldClock::dayOfTheWeek)
                                          .field("timeZoneName", &WorldClock::timeZoneName)
                                          .field("currentFileTime", &WorldClock::currentFileTime)
                                          .field("ordinalDate", &WorldClock::ordinalDate)
                                          .field("serviceResponse", &WorldClock::serviceResponse)
                                          .build();
    return info;
}
