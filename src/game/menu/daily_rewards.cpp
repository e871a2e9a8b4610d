#include "game/menu/daily_rewards.h"

#include "game/menu/daily_reward_text.h"
#include "game/state/saved_keys.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/type_desc.h"
#include "platform/services/date_time_format.h"
#include "platform/store/preference_store.h"
#include "platform/store/store_transaction.h"

#include <cstdlib>

using rl::services::DateTime;

HandlerList<std::int32_t> DailyRewards::onClaimPrize;

void DailyRewards::resetStatics() { onClaimPrize.clear(); }

const rl::ClassInfo& DailyRewards::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<DailyRewards>("DailyRewards", &DailyRewardsCore::classInfo())
            .field("rewards", &DailyRewards::rewards)
            .property(
                "lastRewardTime",
                [](DailyRewards& r) { return rl::Value(rl::services::formatRoundTrip(r.lastRewardTime)); })
            .field("availableReward", &DailyRewards::availableReward)
            .field("lastReward", &DailyRewards::lastReward)
            .field("keepOpen", &DailyRewards::keepOpen)
            .op("ClaimPrize", &DailyRewards::ClaimPrize)
            .op("Reset", &DailyRewards::Reset)
            .resetStatics(&DailyRewards::resetStatics)
            .build();
    return info;
}

DailyRewards& DailyRewards::instance(rl::Engine& engine) {
    const std::vector<rl::Component*> found = engine.componentsOf(classInfo());
    if (!found.empty()) return *static_cast<DailyRewards*>(found.front());
    rl::GameObject& object = engine.createObject("DailyRewards");
    return object.addComponent<DailyRewards>();
}

DailyRewards::Keys& DailyRewards::keys() {
    if (!m_keysResolved) {
        rl::PreferenceStore& prefs = engine().prefs();
        m_keys.lastReward = prefs.intKey(game::keys::LastReward);
        m_keys.lastRewardTime = prefs.strKey(game::keys::LastRewardTime);
        m_keysResolved = true;
    }
    return m_keys;
}

void DailyRewards::CheckRewards() {
    rl::PreferenceStore& prefs = engine().prefs();
    const std::string stored = prefs.getString(keys().lastRewardTime);
    lastReward = prefs.getInt(keys().lastReward);
    if (stored.empty()) {
        availableReward = 1;
        return;
    }
    const std::optional<DateTime> claimed = rl::services::parseRoundTrip(stored);
    if (!claimed) {
        // Not a time this game wrote: better a reward too many than a player locked out for good.
        rl::Log::error("Daily reward: the saved LastRewardTime \"" + stored.substr(0, 64) +
                       "\" is not a time; counted as never claimed");
        availableReward = 1;
        return;
    }
    lastRewardTime = *claimed;
    const std::int64_t elapsed = now.utcTicks() - lastRewardTime.utcTicks();
    const double hours = static_cast<double>(elapsed) / static_cast<double>(3600 * DateTime::ticksPerSecond);
    rl::Log::info("Last claim was " + game::hoursText(hours) + " hours ago.");
    // A claim that lies ahead of the clock (a clock set back, or swinging between two dates) opens
    // nothing: the next day comes only once the clock has passed the claim by a whole day. Counting
    // the gap either way would offer a reward on every swing.
    const std::int64_t days = elapsed < 0 ? 0 : elapsed / (24 * 3600 * DateTime::ticksPerSecond);
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1) {
        // A saved day outside the row (the row was shortened, or the store edited) counts as the
        // row's end: otherwise no cell could ever be claimed again.
        if (lastReward < 0) lastReward = 0;
        if (lastReward >= static_cast<std::int32_t>(rewards.size())) {
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            rl::Log::info("Player can claim prize " + std::to_string(availableReward));
        }
    } else {
        availableReward = 1;
        lastReward = 0;
        rl::Log::info("Prize reset ");
    }
}

void DailyRewards::ClaimPrize() {
    if (availableReward > 0) {
        // The coins the handlers pay and the day they pay for in one commit: a claim that dies
        // half way leaves the day unclaimed and unpaid, never paid and open again.
        rl::PreferenceStore& prefs = engine().prefs();
        rl::StoreTransaction claim(prefs);
        onClaimPrize.call(availableReward);
        rl::Log::info("Reward [" + GetReward(availableReward).text() + "] Claimed!");
        prefs.setInt(keys().lastReward, availableReward);
        prefs.setString(keys().lastRewardTime, rl::services::formatRoundTrip(now.wholeMinutes()));
        claim.commit();
    } else if (availableReward == 0) {
        rl::Log::error("Error! The player is trying to claim the same reward twice.");
    }
    CheckRewards();
}

Reward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) {
        rl::Log::error("Daily reward: no day " + std::to_string(day) + " in a row of " +
                       std::to_string(rewards.size()) + " days");
        return Reward{};
    }
    return rewards[static_cast<std::size_t>(day - 1)];
}

// The store never deletes a key; the values a missing key reads as say the same.
void DailyRewards::Reset() {
    rl::PreferenceStore& prefs = engine().prefs();
    rl::StoreTransaction reset(prefs);
    prefs.setInt(keys().lastReward, 0);
    prefs.setString(keys().lastRewardTime, "");
    reset.commit();
}
