#pragma once
// One day cell of the daily reward's row: its day, what it gives, and whether it is claimed.
// Addressed by name from scenes and scenarios: keep the spellings.

#include "game/menu/reward.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

#include <cstdint>

class DailyRewardUI : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    enum class DailyRewardState : std::int32_t {
        UNCLAIMED_AVAILABLE = 0,
        UNCLAIMED_UNAVAILABLE = 1,
        CLAIMED = 2
    };

    bool showRewardName = false;           // "250 Coins" rather than "250"
    rl::Handle<rl::TextLabel> textDay;     // "Day 3"
    rl::Handle<rl::TextLabel> textReward;  // the amount, or the unit of an uncounted prize
    rl::Handle<rl::Image> imageRewardBackground;
    rl::Handle<rl::Image> imageReward;
    rl::Color colorClaim{1.0f};      // background of the available and the claimed days
    rl::Color colorUnclaimed{1.0f};  // background of the days to come; taken at creation
    std::int32_t day = 0;            // 1-based
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_AVAILABLE;

    // Fills the texts and the picture from day and reward.
    void Initialize();
    // The background colour for state.
    void Refresh();

protected:
    void awake() override;
};
