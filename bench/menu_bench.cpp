// One frame of the menu scene headless, the showroom with its paint and smoke shop on screen: every
// behaviour of the scene runs (the menu's frame work and slider steps, the shop's per-frame refresh
// of eighteen saved keys and its ticks, the daily reward, the ad facade), as the game runs it. Budget:
// under 5 us a frame. The smoke view adds the camera glide and two spinning wheels.
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-release menu_bench && build-release/bench/menu_bench

#include "app/game_session.h"
#include "game/customization/jeep_color_settings.h"
#include "game/menu/main_menu.h"
#include "platform/engine/engine.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A launched game taken to the showroom, in a scratch folder of its own.
class ShowroomRun {
public:
    explicit ShowroomRun(bool smokeView) {
        std::string pattern = (std::filesystem::temp_directory_path() / "rl-menu-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_dir = pattern;
        rl::app::SessionOptions options;
        options.prefsDir = m_dir / "data";
        options.configDir = m_dir / "config";
        options.stateDir = m_dir / "state";
        options.seed = 7;
        m_session = std::make_unique<rl::app::GameSession>(options);
        // Nothing listens there: the daily reward's clock request fails at once, off the network.
        m_session->world().worldClockUrl = "https://127.0.0.1:9/api/json/est/now";
        // A wallet and a few purchases, so that the ticks have owned items to mark.
        rl::PreferenceStore& prefs = m_session->store();
        prefs.setInt("TOTALSCORE", 5000);
        prefs.setInt("jeep1color4", 1);
        prefs.setInt("jeep1smoke2", 1);
        if (!m_session->launch()) return;
        for (int i = 0; i < 400 && !menuUp(); ++i) m_session->runFrame(kFrame);
        if (!menuUp()) return;
        m_session->runFrame(kFrame);
        MainMenu* menu = MainMenu::instance.get();
        menu->clickfunction(static_cast<int>(MainMenu::forBtns::PLAY));
        menu->forDayLevels(0);
        menu->clickfunction(static_cast<int>(MainMenu::forBtns::LEVELSNEXTBUTTON));
        m_session->runFrame(kFrame);
        if (smokeView)
            if (auto* shop = m_session->engine().findObjectOfType<JeepColorSettings>())
                shop->alljeepchar("smokebtnclick");
        for (int i = 0; i < 60; ++i) m_session->runFrame(kFrame);
        m_ready = true;
    }
    ~ShowroomRun() {
        m_session.reset();
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }

    bool ready() const { return m_ready; }
    void frame() { m_session->runFrame(kFrame); }
    bool smokeViewOn() const { return JeepColorSettings::lerpcambool; }

private:
    bool menuUp() const {
        const rl::Scene* scene = m_session->engine().activeScene();
        return scene && scene->name() == "MainMenu";
    }

    std::filesystem::path m_dir;
    std::unique_ptr<rl::app::GameSession> m_session;
    bool m_ready = false;
};

void runShowroom(benchmark::State& state, bool smokeView) {
    ShowroomRun run(smokeView);
    if (!run.ready() || run.smokeViewOn() != smokeView) {
        state.SkipWithError("the game did not reach the showroom");
        return;
    }
    for (auto _ : state) run.frame();
    state.SetItemsProcessed(state.iterations());
}

void BM_ShowroomFrame(benchmark::State& state) { runShowroom(state, false); }
BENCHMARK(BM_ShowroomFrame)->Unit(benchmark::kMicrosecond);

void BM_ShowroomSmokeViewFrame(benchmark::State& state) { runShowroom(state, true); }
BENCHMARK(BM_ShowroomSmokeViewFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
