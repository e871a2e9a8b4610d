/*
 * Rates a level's run by time: the index picks a row in a small table, and the two public
 * functions return its bounds in seconds, or 0 when there is no row.
 */
#include "game/level/star_brackets.h"

#include "game/state/game_rules.h"

#include <array>
#include <cstddef>

namespace game {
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
    if (levelIndex < 0 || levelIndex >= LevelCount) return nullptr;
    // Integer division makes the groups: 17 / 3 gives row 5 (250 and 350 s), 19 / 3 gives row 6.
    // The clamp below keeps a larger group on the last row.
    const auto group = static_cast<std::size_t>(levelIndex / 3);
    return &brackets[group < brackets.size() ? group : brackets.size() - 1];
}

}  // namespace

float threeStarSeconds(int levelIndex) {
    const Bracket* b = bracketOf(levelIndex);
    return b ? b->three : 0.0f;
}

float twoStarSeconds(int levelIndex) {
    const Bracket* b = bracketOf(levelIndex);
    return b ? b->two : 0.0f;
}

}  // namespace game
