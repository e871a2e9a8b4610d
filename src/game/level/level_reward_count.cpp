#include "game/level/level_reward_count.h"

#include "platform/engine/type_desc.h"

rl::Handle<LevelRewardCount> LevelRewardCount::instance = {};

void LevelRewardCount::resetStatics() {
    instance = {};
}

const rl::ClassInfo& LevelRewardCount::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<LevelRewardCount>("LevelRewardCount", &rl::Behaviour::classInfo())
                                          .staticField("instance", &instance)
                                          .resetStatics(&LevelRewardCount::resetStatics)
                                          .build();
    return info;
}
