// The engine core's hot paths: a frame of idle behaviours and a frame with many pending delayed calls.
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

#include <benchmark/benchmark.h>

namespace {

class Idle : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo() {
        static const rl::ClassInfo info =
            rl::ClassBuilder<Idle>("Idle", &rl::Behaviour::classInfo()).op("tick", &Idle::tick).build();
        return info;
    }
    const rl::ClassInfo& type() const override { return classInfo(); }
    void tick() { ++ticks; }
    int ticks = 0;

protected:
    void update() override { benchmark::DoNotOptimize(ticks); }
};

void BM_FrameOf100IdleBehaviours(benchmark::State& state) {
    rl::Engine engine;
    engine.addScene("Bench", [](rl::Engine& e) {
        for (int i = 0; i < 100; ++i) e.createObject("idle").addComponent<Idle>();
    });
    engine.loadScene(0);
    engine.runFrame(0);
    for (auto _ : state) engine.runFrame(1.0 / 60);
}
BENCHMARK(BM_FrameOf100IdleBehaviours);

void BM_FrameWith1000PendingDelayedCalls(benchmark::State& state) {
    rl::Engine engine;
    engine.addScene("Bench", [](rl::Engine&) {});
    engine.loadScene(0);
    auto& idle = engine.createObject("idle").addComponent<Idle>();
    // Due far in the future: the frame only has to find that none is due.
    for (int i = 0; i < 1000; ++i) idle.invoke("tick", 1e9 + i);
    engine.runFrame(0);
    for (auto _ : state) engine.runFrame(1.0 / 60);
    state.counters["pending"] = static_cast<double>(engine.scheduler().pendingCalls());
}
BENCHMARK(BM_FrameWith1000PendingDelayedCalls);

}  // namespace

BENCHMARK_MAIN();
