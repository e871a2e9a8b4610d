/*
 * Turns a zero-based level index into times in seconds: both functions find the same table row and
 * return one column of it, or 0 when the index is outside 0 to 19.
 */
#include "content/track/star_brackets.h"

#include <array>

namespace rl::content {
namespace {

struct Bracket {
    float three;
    float two;
};

// Groups of three levels, the last of two.
constexpr std::array<Bracket, 7> brackets{{
    {60, 120},
    {100, 160},
    {130, 190},
    {170, 240},
    {210, 280},
    {250, 350},
    {300, 400},
}};

const Bracket* bracketOf(int levelIndex) {
    if (levelIndex < 0 || levelIndex > 19) return nullptr;
    // Level 7 reads row 2, which holds 130 and 190.
    return &brackets[static_cast<std::size_t>(levelIndex >= 18 ? 6 : levelIndex / 3)];
}

} // namespace

float threeStarSeconds(int levelIndex) {
    const Bracket* b = bracketOf(levelIndex);
    return b ? b->three : 0.0f;
}

float twoStarSeconds(int levelIndex) {
    const Bracket* b = bracketOf(levelIndex);
    return b ? b->two : 0.0f;
}

} // namespace rl::content
