/*
 * Steps three copies of one busy scene side by side and compares the raw bytes of their poses
 * after each step. Each copy owns its world, vehicle and crates, so what separates them is the
 * steering bias handed to step(). Two copies get the same bias and must match for 1500 steps,
 * while the third gets a slightly different one and must have drifted by the end.
 */
#include "platform/physics/physics_world.h"
#include "platform/physics/vehicle_body.h"

#include "content/vehicles/vehicle_catalogue.h"
#include "physics_test_scenes.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace rl::physics {
namespace {

// The showroom's own vehicles: the tunings every test drives.
using content::vehicleTuning;
using content::vehicleTuningCount;

// A bumpy terrain, a vehicle, crates in its way and gates it passes: everything that can
// drift apart between two runs.
struct Scene {
    PhysicsWorld world;
    // Declared after world, so it is destroyed first, while the world it was built on still
    // exists.
    std::unique_ptr<VehicleBody> vehicle;
    std::vector<BodyId> crates;
    std::vector<TriggerEntry> entries;

    Scene() {
        const int n = 64;
        std::vector<float> heights(n * n);
        for (int z = 0; z < n; ++z) {
            for (int x = 0; x < n; ++x)
                heights[static_cast<std::size_t>(z * n + x)] = 0.6f * std::sin(0.4f * x) * std::cos(0.3f * z);
        }
        // 64 samples 4 m apart span 63 * 4 = 252 m, so a corner at -126 centres the terrain on the
        // origin.
        world.addStatic(Shape::heightfield(std::move(heights), n, n, 4.0f), Pose{{-126, 0, -126}}, 0);
        for (int i = 0; i < 6; ++i) {
            crates.push_back(world.addDynamic(Shape::box({0.4f, 0.4f, 0.4f}),
                                              Pose{{-1.0f + 0.4f * i, 2.0f, 25.0f + 6 * i}}, 30.0f, 0));
            world.addTrigger(Shape::box({4, 2, 0.5f}), Pose{{0, 1, 10.0f + 12 * i}}, 0);
        }
        vehicle = std::make_unique<VehicleBody>(world, vehicleTuning(3), Pose{{0, 2, 0}}, 0);
        vehicle->setEngineRunning(true);
    }

    void step(int i, float steerBias) {
        vehicle->setInput({.throttle = 1.0f,
                           .brake = 0.0f,
                           .steer = steerBias + 0.4f * std::sin(0.03f * i),
                           .handbrake = i % 200 > 190,
                           .boost = i % 300 < 60});
        world.step(test::stepLength);
        // Gathered after each step, so the two lists also compare the step order in which gates
        // were entered.
        entries.insert(entries.end(), world.entries().begin(), world.entries().end());
    }

    std::vector<Pose> poses() const {
        std::vector<Pose> all{vehicle->pose()};
        for (BodyId id : crates) all.push_back(world.pose(id));
        for (int w = 0; w < VehicleBody::wheelCount; ++w) all.push_back(vehicle->wheelPose(w));
        return all;
    }
};

bool bitIdentical(const std::vector<Pose>& a, const std::vector<Pose>& b) {
    // The size check keeps memcmp inside both arrays. Comparing bits is stricter than ==: 0.0 and
    // -0.0 count as different.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pose)) == 0;
}

TEST(DeterminismTest, IdenticalWorldsWithIdenticalInputsStayBitIdentical) {
    Scene first;
    Scene second;
    Scene nudged;  // shows the comparison would notice a difference
    for (int i = 0; i < 1500; ++i) {
        first.step(i, 0.0f);
        second.step(i, 0.0f);
        nudged.step(i, 1e-3f);
        ASSERT_TRUE(bitIdentical(first.poses(), second.poses())) << "step " << i;
    }
    EXPECT_EQ(first.entries, second.entries);
    // Two empty lists would match as well, so at least one gate must have been passed.
    EXPECT_FALSE(first.entries.empty());
    EXPECT_FALSE(bitIdentical(first.poses(), nudged.poses()));
}

}  // namespace
}  // namespace rl::physics
