// The vehicle on a built track, headless: one frame of 0.02 s (one physics step with the binding's
// sync, the trigger entries and the behaviours of the track's pickups), the bare world step beside it,
// and whole levels driven by the built-in driver, in simulated seconds per wall second.
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-release vehicle_bench && build-release/bench/vehicle_bench

#include "content/scenes/level_tracks.h"
#include "content/vehicles/vehicle_catalogue.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/button.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/touch_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <algorithm>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace rl;

// Ends the run at the finish line, as the level would; takes coins and cans as the level does.
class FinishWatch : public Behaviour {
public:
    static const ClassInfo& classInfo() {
        static const ClassInfo info =
            ClassBuilder<FinishWatch>("FinishWatch", &Behaviour::classInfo()).build();
        return info;
    }
    const ClassInfo& type() const override { return classInfo(); }
    bool finished = false;

protected:
    void onTriggerEnter(Collider& volume) override {
        const std::string& tag = volume.gameObject().tag();
        if (tag == "Finish") finished = true;
        if (tag == "coin" || tag == "star" || tag == "magnet" || tag == "refuel" || tag == "checkpoint")
            engine().destroy(volume.gameObject());
        if (tag == "refuel")
            if (auto* v = gameObject().getComponent<vehicle::VehicleController>())
                v->setFuel(v->fuel() + 20.0f);
    }
};

struct TrackRun {
    Engine engine{0x5eed};
    physics::PhysicsSystem physics{engine};
    vehicle::VehicleRegistry registry{engine};
    vehicle::VehicleController* car = nullptr;
    vehicle::TouchControls* controls = nullptr;
    FinishWatch* watch = nullptr;
    std::unique_ptr<vehicle::Autopilot> pilot;

    explicit TrackRun(int level) {
        const content::TrackData& track = content::levelTrack(level);
        engine.instantiate(content::trackPrefab(level), Vec3(0.0f), identityRotation());
        GameObject& o = engine.createObject("Vehicle");
        o.setActive(false);
        o.setPosition(track.startPose.position);
        o.setRotation(track.startPose.rotation);
        const physics::VehicleTuning tuning = content::vehicleTuning(0);
        o.addComponent<physics::RigidBody>().mass = tuning.mass;
        car = &o.addComponent<vehicle::VehicleController>();
        car->tuning = tuning;
        watch = &o.addComponent<FinishWatch>();
        o.setActive(true);
        GameObject& hud = engine.createObject("Controls");
        controls = &hud.addComponent<vehicle::TouchControls>();
        for (auto field : {&vehicle::TouchControls::gasButton, &vehicle::TouchControls::brakeButton,
                           &vehicle::TouchControls::leftButton, &vehicle::TouchControls::rightButton})
            controls->*field = &engine.createObject("Button", &hud).addComponent<Button>();
        vehicle::AutopilotPath path;
        path.roadWidth = track.road.front().width;
        for (const content::RoadSample& s : track.road) {
            path.points.push_back(s.position);
            path.roadWidth = std::min(path.roadWidth, s.width);
        }
        pilot = std::make_unique<vehicle::Autopilot>(engine, std::move(path));
        engine.runFrame(0.0);
        car->canControl = true;
        car->setFuelConsumption(true);
        car->startEngine();
    }
    ~TrackRun() { engine.shutdown(); }

    void frame(double seconds) {
        pilot->drive(*controls);
        engine.runFrame(seconds);
    }
};

// One frame holding exactly one physics step, the vehicle driving along the road of level 19
// (the longest: 600-odd trigger volumes, coins turning every frame).
void BM_TrackFrameOneStep(benchmark::State& state) {
    TrackRun run(static_cast<int>(state.range(0)));
    for (int i = 0; i < 250; ++i) run.frame(0.02);  // moving, the broadphase settled
    int frames = 0;
    for (auto _ : state) {
        run.frame(0.02);
        // Back to the start now and then, so it measures the road and not the run-out.
        if (++frames == 2000) {
            state.PauseTiming();
            const content::TrackData& track = content::levelTrack(static_cast<int>(state.range(0)));
            run.car->teleport(track.startPose.position, track.startPose.rotation);
            run.pilot = std::make_unique<vehicle::Autopilot>(run.engine, run.pilot->path());
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = static_cast<double>(run.physics.world().bodyCount());
}
BENCHMARK(BM_TrackFrameOneStep)->Arg(0)->Arg(19);

// The world's own step in the same place, without the binding and the behaviours.
void BM_TrackWorldStepOnly(benchmark::State& state) {
    TrackRun run(static_cast<int>(state.range(0)));
    for (int i = 0; i < 250; ++i) run.frame(0.02);
    for (auto _ : state) run.physics.world().step(0.02f);
}
BENCHMARK(BM_TrackWorldStepOnly)->Arg(0)->Arg(19);

// A whole level from the engine button to the finish line at 60 frames a second.
void BM_AutopilotLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    content::levelTrack(level);  // built once, outside the timing
    double simulated = 0.0;
    for (auto _ : state) {
        TrackRun run(level);
        const double start = run.engine.time().time;
        while (!run.watch->finished && run.engine.time().time - start < 400.0) run.frame(1.0 / 60.0);
        simulated += run.engine.time().time - start;
        if (!run.watch->finished) state.SkipWithError("the driver did not finish");
    }
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["level_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutopilotLevel)->Arg(0)->Arg(10)->Arg(19)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
