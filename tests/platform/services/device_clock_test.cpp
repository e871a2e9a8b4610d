#include <gtest/gtest.h>

#include "platform/services/manual_device_clock.h"
#include "platform/services/system_device_clock.h"

namespace rl::services {
namespace {

TEST(ManualDeviceClock, RunsOnWithUnscaledTimeAfterSetAndAdvance) {
    double unscaled = 100.0;  // the runner's time since launch when the clock is made
    ManualDeviceClock clock([&unscaled] { return unscaled; }, DateTime{2026, 12, 23, 10, 0, 0, 0, 0});
    EXPECT_EQ(clock.now(), (DateTime{2026, 12, 23, 10, 0, 0, 0, 0}));

    unscaled += 1.5;
    EXPECT_EQ(clock.now(), (DateTime{2026, 12, 23, 10, 0, 1, 5'000'000, 0}));

    clock.advance(30 * 3600.0);  // clock advance 30h
    EXPECT_EQ(clock.now(), (DateTime{2026, 12, 24, 16, 0, 1, 5'000'000, 0}));

    clock.set(DateTime{2027, 1, 1, 0, 0, 0, 0, 0});  // a set forgets the time run and the advances
    EXPECT_EQ(clock.now(), (DateTime{2027, 1, 1, 0, 0, 0, 0, 0}));
    unscaled += 60.0;
    EXPECT_EQ(clock.now(), (DateTime{2027, 1, 1, 0, 1, 0, 0, 0}));

    clock.advance(-2 * 86400.0);  // a device clock can be set back
    EXPECT_EQ(clock.now(), (DateTime{2026, 12, 30, 0, 1, 0, 0, 0}));
}

TEST(ManualDeviceClock, ManyFramesDoNotDrift) {
    double unscaled = 0.0;
    ManualDeviceClock clock([&unscaled] { return unscaled; }, DateTime{2026, 12, 23, 10, 0, 0, 0, 0});
    for (int frame = 0; frame < 60 * 3600; ++frame) unscaled += 1.0 / 60.0;  // an hour at 60 fps
    const double off = DateTime{2026, 12, 23, 11, 0, 0, 0, 0}.secondsUntil(clock.now());
    EXPECT_LT(std::abs(off), 1e-6);
}

TEST(SystemDeviceClock, ReadsUtcNow) {
    const DateTime t = SystemDeviceClock().now();
    EXPECT_TRUE(t.isValid());
    EXPECT_EQ(t.offsetMinutes, 0);
    EXPECT_GE(t.year, 2024);
}

}  // namespace
}  // namespace rl::services
