// The daily reward's rules on their own: the day a gap since the last claim gives, at the edges of
// a day; what a claim saves; the clock running on real time without drift.

#include "game/menu/daily_rewards.h"
#include "game/game_classes.h"
#include "game/state/saved_keys.h"
#include "game/state/shared_state.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/date_time_format.h"
#include "platform/services/manual_device_clock.h"
#include "platform/store/preference_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using rl::services::DateTime;

constexpr double kHour = 3600.0;
const DateTime kNow{2026, 12, 23, 10, 0, 0, 0, 0};

// Runs the rewards component in a small scene with a scratch store and a hand-set device clock.
// The members' order matters: the scratch folder is declared before the store that opens files in
// it, so it is destroyed after it, and the device clock reads the engine's time.
class DailyRewardsTest : public ::testing::Test {
protected:
    DailyRewardsTest() {
        rl::Log::clearCapture();
        game::registerGameClasses();
        game::resetSharedState();
        store.open(m_dir / "prefs");
        engine.setPreferenceStore(&store);
        engine.setService<const rl::services::DeviceClock>(&device);
        engine.addScene("Menu", [](rl::Engine& e) {
            auto& r = e.createObject("DailyRewards").addComponent<DailyRewards>();
            r.useWorldClockApi = false;
            for (int day = 1; day <= 7; ++day) r.rewards.push_back(Reward{"Coins", 100 * day, {}});
        });
        engine.loadScene("Menu");
        engine.runFrame(1.0 / 60.0);  // starts: the device clock is set at once
    }
    ~DailyRewardsTest() override {
        // Done in the destructor's body, while the store and the device clock still exist; the
        // engine was given pointers to both, and the clock is destroyed before the engine.
        engine.shutdown();
        store.close();
    }

    DailyRewards& rewards() { return DailyRewards::instance(engine); }
    // Writes the saved state a claim would leave; the component takes it in at the next
    // CheckRewards.
    void claimed(int day, const DateTime& at) {
        store.setInt(game::keys::LastReward, day);
        store.setString(game::keys::LastRewardTime, rl::services::formatRoundTrip(at));
    }

    rl::test::TempDir m_scratch{"rl-daily"};
    std::filesystem::path m_dir = m_scratch.path();
    rl::PreferenceStore store;
    rl::Engine engine;
    rl::services::ManualDeviceClock device{[this] { return engine.time().unscaledTime; }, kNow};
};

// Under 24 hours nothing opens, from 24 to just under 48 the next day opens, and from 48 on the
// row starts again at day 1 with lastReward back at 0.
TEST_F(DailyRewardsTest, TheGapSinceTheClaimDecidesTheDay) {
    struct Case {
        int lastDay;
        double hoursAgo;  // negative: the claim lies ahead (a clock set back)
        int available;
        int lastReward;
    };
    const double minute = 1.0 / 60.0;
    const Case cases[] = {
        {3, 0.0, 0, 3},
        {3, 24.0 - minute, 0, 3},
        {3, 24.0, 4, 3},
        {3, 30.0, 4, 3},
        {3, 48.0 - minute, 4, 3},
        {3, 48.0, 1, 0},
        {3, 500.0, 1, 0},
        {3, -(24.0 - minute), 0, 3},
        // A claim ahead of the clock opens nothing, however far ahead.
        {3, -30.0, 0, 3},
        {3, -48.0, 0, 3},
        {3, -500.0, 0, 3},
        {7, 24.0, 1, 0},  // after the last cell
        {7, 48.0, 1, 0},
        {6, 24.0, 7, 6},
    };
    DailyRewards& r = rewards();
    // No frame runs in the loop, so every case is measured from the same moment.
    r.setNow(kNow);
    for (const Case& c : cases) {
        // The sign turns hours ago into an offset: 30 gives 108000 seconds before now, -30 the
        // same distance after it.
        claimed(c.lastDay, kNow.plusSeconds(-c.hoursAgo * kHour));
        r.CheckRewards();
        EXPECT_EQ(r.availableReward, c.available) << "day " << c.lastDay << ", " << c.hoursAgo << " h ago";
        EXPECT_EQ(r.lastReward, c.lastReward) << "day " << c.lastDay << ", " << c.hoursAgo << " h ago";
    }
}

TEST_F(DailyRewardsTest, AClaimSavesItsWholeMinuteOnceAndTellsTheHandlers) {
    std::vector<int> told;
    // The handler list is static and this lambda refers to a local, so the entry is removed at the
    // end of the test.
    DailyRewards::onClaimPrize.add(this, [&told](int day) { told.push_back(day); });
    DailyRewards& r = rewards();
    claimed(2, kNow.plusSeconds(-25 * kHour));
    r.setNow(kNow.plusSeconds(37.4999999));
    r.CheckRewards();
    ASSERT_EQ(r.availableReward, 3);

    r.ClaimPrize();
    EXPECT_EQ(told, std::vector<int>{3});
    EXPECT_EQ(store.getInt(game::keys::LastReward), 3);
    // The claim was made at 10:00:37.4999999; the seconds and their fraction are cut, not rounded.
    EXPECT_EQ(store.getString(game::keys::LastRewardTime), "2026-12-23T10:00:00.0000000+00:00");
    EXPECT_EQ(r.availableReward, 0);
    EXPECT_TRUE(rl::Log::contains("Reward [300 Coins] Claimed!"));

    // Nothing is available any more, so this call only logs the error: no handler runs and the
    // saved day stays 3.
    r.ClaimPrize();
    EXPECT_EQ(told, std::vector<int>{3});
    EXPECT_EQ(store.getInt(game::keys::LastReward), 3);
    EXPECT_TRUE(rl::Log::contains("Error! The player is trying to claim the same reward twice."));
    DailyRewards::onClaimPrize.remove(this);
}

TEST_F(DailyRewardsTest, TheClockRunsOnRealTimeWithoutDrift) {
    DailyRewards& r = rewards();
    ASSERT_TRUE(r.isInitialized);
    const DateTime start = r.now;
    // On scaled time the hour below would move the clock by only 0.36 seconds.
    engine.setTimeScale(0.0001f);  // frozen behind a panel: the reward's day still passes
    constexpr int hourOfFrames = 60 * 3600;
    for (int i = 0; i < hourOfFrames; ++i) engine.runFrame(1.0 / 60.0);
    // The text carries seven decimals. Cutting each 1/60 second step to that precision would lose
    // two thirds of a unit per frame, about 14.4 ms after 216000 frames, and fail here.
    EXPECT_EQ(rl::services::formatRoundTrip(r.now), rl::services::formatRoundTrip(start.plusSeconds(kHour)));
}

}  // namespace
