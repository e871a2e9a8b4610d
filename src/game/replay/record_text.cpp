#include "game/replay/record_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

std::string recordTimeText(float seconds) {
    // Cut, not rounded, as the level's clock is: 39.996 s is "0:39.99" beside the clock's "00 : 39".
    // (A thousandth of a hundredth up: 38.1 s held in a float is 38.0999...)
    const auto hundredths =
        static_cast<long>(std::floor(std::max(0.0, static_cast<double>(seconds)) * 100.0 + 1e-3));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return text;
}

std::string winRecordText(bool newRecord, bool hadOne, float seconds, float before) {
    char gain[32];
    if (newRecord) {
        if (!hadOne) return "New record! " + recordTimeText(seconds);
        std::snprintf(gain, sizeof gain, "%.2f", before - seconds);
        return "New record! " + recordTimeText(seconds) + " (" + gain + " s faster)";
    }
    std::snprintf(gain, sizeof gain, "%.2f", seconds - before);
    return "Best " + recordTimeText(before) + " (+" + gain + " s)";
}

}  // namespace game
