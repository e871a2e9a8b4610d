#pragma once
// The daily reward's cycle: which day can be claimed now, the claim, and the saved state
// ("LastReward", "LastRewardTime") it is worked out from. The clock is DailyRewardsCore's.
// Addressed by name from scenes, scenarios and the reward panel: keep the spellings.

#include "game/menu/daily_rewards_core.h"
#include "game/menu/handler_list.h"
#include "game/menu/reward.h"
#include "platform/store/store_keys.h"

#include <cstdint>
#include <vector>

namespace rl {
class Engine;
}

class DailyRewards : public DailyRewardsCore {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    std::vector<Reward> rewards;  // the day cells in order: day d is entry d - 1
    rl::services::DateTime lastRewardTime = rl::services::DateTime::minValue();  // the last claim
    std::int32_t availableReward = 0;  // day that can be claimed now, 0 = none
    std::int32_t lastReward = 0;       // day claimed last, 0 = none
    bool keepOpen = true;              // the panel stays open after the pop-up, and opens at start

    // Called with the day number when a day is claimed, before the claim is saved.
    static HandlerList<std::int32_t> onClaimPrize;
    static void resetStatics();

    // The scene's reward object; one is made if the scene has none.
    static DailyRewards& instance(rl::Engine& engine);

    // Works out availableReward (and lastReward) from the saved keys and now.
    void CheckRewards() override;
    // Claims availableReward: handlers, log, saved keys; then CheckRewards.
    void ClaimPrize();
    // Entry day - 1 of rewards; an empty reward (logged) for a day outside the row.
    Reward GetReward(int day) const;
    // Forgets every claim (the keys read as missing again).
    void Reset();

private:
    struct Keys {
        rl::IntKey lastReward;
        rl::StrKey lastRewardTime;
    };
    Keys& keys();
    Keys m_keys;
    bool m_keysResolved = false;
};
