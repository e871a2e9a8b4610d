#include "game/replay/record_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

std::string recordTimeText(float seconds) {
    const long hundredths = std::lround(std::max(0.0f, seconds) * 100.0f);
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
