/*
 * Describes a daily reward's fields to the engine's reflection and turns amount and unit into
 * display text.
 */
#include "game/menu/reward.h"

#include "platform/engine/type_desc.h"

const rl::ClassInfo& Reward::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<Reward>("Reward")
                                          .field("unit", &Reward::unit)
                                          .field("reward", &Reward::reward)
                                          .field("sprite", &Reward::sprite)
                                          .build();
    return info;
}

// The unit is used as configured: 1 with "Coins" gives "1 Coins".
std::string Reward::text() const { return reward < 1 ? unit : std::to_string(reward) + " " + unit; }
