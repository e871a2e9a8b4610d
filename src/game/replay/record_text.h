#pragma once
// How a record reads on screen.

#include <string>

namespace game {

// "0:39.95": minutes, seconds and hundredths.
std::string recordTimeText(float seconds);
// The win panel's line: "New record! 0:38.10 (1.85 s faster)", "New record! 0:39.95" for the first,
// "Best 0:38.10 (+0.55 s)" when the run was slower.
std::string winRecordText(bool newRecord, bool hadOne, float seconds, float before);

}  // namespace game
