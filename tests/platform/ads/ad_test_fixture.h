#pragma once
// A fake clock, a real event queue and both simulated networks, driven frame by frame as the
// frame loop would: time moves on, the simulation updates, then the event step drains the queue.

#include "platform/ads/ad_simulation.h"
#include "platform/ads/simulated_primary_network.h"
#include "platform/ads/simulated_secondary_network.h"
#include "platform/engine/base/event_queue.h"
#include "platform/engine/base/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rl::ads::test {

class AdTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clearCapture(); }

    // One frame of dt unscaled seconds.
    void frame(double dt = 1.0 / 60.0) {
        clock += dt;
        simulation.update();
        events.drain();
    }
    // Frames at fps for the given seconds, counted as the scenario runner's `wait` counts them.
    void runFor(double seconds, double fps = 60.0) {
        const long count = std::lround(seconds * fps);
        for (long i = 0; i < count; ++i) frame(1.0 / fps);
    }

    // A handler for failed-to-load events.
    void noteFailure(const std::string& message) { seen.push_back("failed: " + message); }

    double clock = 0.0;
    EventQueue events;
    AdSimulation simulation{events, [this] { return clock; }};
    SimulatedPrimaryNetwork primary{simulation};
    SimulatedSecondaryNetwork secondary{simulation};
    std::vector<std::string> seen;  // names of delivered events, in order
};

}  // namespace rl::ads::test
