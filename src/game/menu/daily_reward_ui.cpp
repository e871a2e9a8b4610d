/*
 * Shows one day of the reward row. The owner sets day, reward and state, then calls Initialize for
 * the texts and picture and Refresh for the background; later changes show only after another
 * call. Parts whose handle is empty are skipped.
 */
#include "game/menu/daily_reward_ui.h"

#include "platform/engine/type_desc.h"

const rl::ClassInfo& DailyRewardUI::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<DailyRewardUI>("DailyRewardUI", &rl::Behaviour::classInfo())
            .field("showRewardName", &DailyRewardUI::showRewardName)
            .field("textDay", &DailyRewardUI::textDay)
            .field("textReward", &DailyRewardUI::textReward)
            .field("imageRewardBackground", &DailyRewardUI::imageRewardBackground)
            .field("imageReward", &DailyRewardUI::imageReward)
            .field("colorClaim", &DailyRewardUI::colorClaim)
            .field("colorUnclaimed", &DailyRewardUI::colorUnclaimed)
            .field("day", &DailyRewardUI::day)
            .field("reward", &DailyRewardUI::reward)
            .field("state", &DailyRewardUI::state)
            .op("Initialize", &DailyRewardUI::Initialize)
            .op("Refresh", &DailyRewardUI::Refresh)
            .enumeration("DailyRewardState",
                         {{"UNCLAIMED_AVAILABLE", 0}, {"UNCLAIMED_UNAVAILABLE", 1}, {"CLAIMED", 2}})
            .build();
    return info;
}

void DailyRewardUI::awake() {
    // Replaces the scene's colorUnclaimed with the picture's own colour, so Refresh gives the
    // right tint only after this has run.
    if (rl::Image* image = imageReward.get()) colorUnclaimed = image->color;
}

void DailyRewardUI::Initialize() {
    if (rl::TextLabel* label = textDay.get()) label->text = "Day " + std::to_string(day);
    if (rl::TextLabel* label = textReward.get()) {
        // An amount below 1 marks a prize that is not counted, so the unit stands alone. 250 with
        // unit "Coins" reads "250 Coins" or "250", by showRewardName.
        if (reward.reward < 1)
            label->text = reward.unit;
        else if (showRewardName)
            label->text = std::to_string(reward.reward) + " " + reward.unit;
        else
            label->text = std::to_string(reward.reward);
    }
    if (rl::Image* image = imageReward.get()) image->sprite = reward.sprite;
}

void DailyRewardUI::Refresh() {
    rl::Image* background = imageRewardBackground.get();
    if (!background) return;
    // Available and claimed days share one colour; only a day still to come differs.
    background->color = state == DailyRewardState::UNCLAIMED_UNAVAILABLE ? colorUnclaimed : colorClaim;
}
