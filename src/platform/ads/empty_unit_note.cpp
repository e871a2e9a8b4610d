/*
 * Logs a note for an empty id and returns normally, so the caller's load still goes ahead.
 */
#include "platform/ads/empty_unit_note.h"

#include "platform/engine/base/log.h"

namespace rl::ads {

void noteEmptyUnit(std::string_view what, const std::string& unitId) {
    if (unitId.empty())
        Log::info("ads: " + std::string(what) + " load with an empty ad unit id; it will not fill");
}

}  // namespace rl::ads
