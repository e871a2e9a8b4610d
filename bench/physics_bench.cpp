// One fixed physics step of a driven vehicle on a level-sized world: a 256 x 256 heightfield, a
// road mesh along it and, in the second case, 200 trigger gates along the road.
//   ninja -C build-physics physics_bench && build-physics/bench/physics_bench

#include "content/vehicles/vehicle_catalogue.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/vehicle_body.h"

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace rl::physics;

constexpr int samples = 256;
constexpr float cell = 2.0f;
// Samples are centred on the origin: 256 samples make 255 cells of 2 m, so the terrain runs from
// -255 to 255 on both axes.
constexpr float corner = -0.5f * cell * (samples - 1);

// Stays within 3.5 m of zero. Terrain, road, gates and start pose all take their height from here,
// so a change moves them together.
float terrainHeight(float x, float z) {
    return 3.0f * std::sin(0.02f * x) * std::cos(0.015f * z) + 0.5f * std::sin(0.11f * x + 0.07f * z);
}

// The vehicle is built on the world and declared after it, so it is destroyed first; keep that
// order.
struct Level {
    PhysicsWorld world;
    std::unique_ptr<VehicleBody> vehicle;
    float roadStart = corner + 10.0f;
    float roadEnd = -corner - 10.0f;

    Level(bool road, int triggers) {
        // Row by row along z: sample (x, z) sits at z * 256 + x.
        std::vector<float> heights(samples * samples);
        for (int z = 0; z < samples; ++z) {
            for (int x = 0; x < samples; ++x)
                heights[static_cast<std::size_t>(z * samples + x)] =
                    terrainHeight(corner + x * cell, corner + z * cell);
        }
        world.addStatic(Shape::heightfield(std::move(heights), samples, samples, cell),
                        Pose{{corner, 0, corner}}, 0);

        // The road: an 8 m strip along z over the terrain's centre line.
        if (road) addRoad();
        // The half step keeps gates off both road ends: with 200 over 490 m they stand 2.45 m
        // apart, the first at z = -243.775. With zero triggers the division is never reached.
        for (int i = 0; i < triggers; ++i) {
            const float z = roadStart + (roadEnd - roadStart) * (i + 0.5f) / triggers;
            world.addTrigger(Shape::box({4, 2, 0.5f}), Pose{{0, terrainHeight(0, z) + 1.5f, z}}, 0);
        }
        vehicle = std::make_unique<VehicleBody>(world, rl::content::vehicleTuning(2), start(), 0);
        vehicle->setEngineRunning(true);
        vehicle->setInput({.throttle = 0.6f});
        for (int i = 0; i < 50; ++i) world.step(0.02f);  // settled, broadphase rebuilt
    }

    void addRoad() {
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> indices;
        for (int i = 0; i < samples; ++i) {
            const float z = corner + i * cell;
            const float y = terrainHeight(0, z) + 0.3f;
            vertices.push_back({-4, y, z});
            vertices.push_back({4, y, z});
            if (i > 0) {
                // Row i adds vertices 2i (left) and 2i + 1 (right). For i = 1, a is 0 and the
                // triangles are 0-2-1 and 1-2-3, both wound to face up.
                const auto a = static_cast<uint32_t>(2 * (i - 1));
                indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
            }
        }
        world.addStatic(Shape::triangleMesh(std::move(vertices), std::move(indices)), Pose{}, 0);
    }

    Pose start() const { return Pose{{0, terrainHeight(0, roadStart) + 1.6f, roadStart}}; }

    void step() {
        world.step(0.02f);
        // Back to the start 10 m before the terrain ends, so a long run doesn't drive off the
        // edge.
        if (vehicle->pose().position.z > roadEnd) vehicle->setPose(start());
    }
};

void BM_VehicleStep(benchmark::State& state) {
    Level level(state.range(0) != 0, static_cast<int>(state.range(1)));
    std::size_t entries = 0;
    for (auto _ : state) {
        level.step();
        // Summed over the whole run, so the counter is a total and not a figure per step.
        entries += level.world.entries().size();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
// Each case changes one thing from the one before: first the road is added, then the gates.
BENCHMARK(BM_VehicleStep)
    ->ArgNames({"road", "triggers"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 200})
    ->Unit(benchmark::kMicrosecond);

void BM_RaycastDown(benchmark::State& state) {
    Level level(true, 200);
    float x = 0.0f;
    for (auto _ : state) {
        // Sweeps x from -200 to just past 200 in 1.3 m steps, so successive rays meet different
        // cells; z stays within about 140, inside the terrain.
        x = x > 200.0f ? -200.0f : x + 1.3f;
        benchmark::DoNotOptimize(level.world.raycast({x, 50, 0.7f * x}, {x, -50, 0.7f * x}, true));
    }
}
BENCHMARK(BM_RaycastDown)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Level level(true, 200);
    float z = 0.0f;
    for (auto _ : state) {
        // The same sweep along the road; a 10 m sphere spans about eight gates.
        z = z > 200.0f ? -200.0f : z + 1.3f;
        benchmark::DoNotOptimize(level.world.overlapSphere({0, terrainHeight(0, z) + 1.0f, z}, 10.0f));
    }
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
