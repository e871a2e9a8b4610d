#pragma once
// An engine with the simulated ad networks and the services as engine services, a preference store
// in a fresh folder, and small hand-built scenes holding the facade and the start-up behaviour.
// Frames run as the app runs them: the simulation completes loads at frame start, events arrive in
// the event step.

#include "game/ads/all_ads_functions.h"
#include "game/ads/all_ads_initialize.h"
#include "game/game_classes.h"
#include "game/state/shared_state.h"
#include "platform/ads/ad_simulation.h"
#include "platform/ads/simulated_primary_network.h"
#include "platform/ads/simulated_secondary_network.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/services/analytics.h"
#include "platform/services/messaging.h"
#include "platform/services/push_service.h"
#include "platform/services/system_device_clock.h"
#include "platform/store/preference_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game::test {

// The shared scratch folder, by the name these tests know it.
using ScratchDir = rl::test::TempDir;

// The primary network with every call it receives written down, in order.
class RecordingPrimary : public rl::ads::PrimaryAdNetwork {
public:
    explicit RecordingPrimary(rl::ads::AdSimulation& simulation) : m_real(simulation) {}

    void initialize(const std::string& appId) override {
        calls.push_back("initialize " + appId);
        m_real.initialize(appId);
    }
    int initializations() const override { return m_real.initializations(); }
    std::shared_ptr<rl::ads::BannerView> createBanner(const std::string& unitId, rl::ads::AdSize size,
                                                      rl::ads::AdPosition position) override {
        calls.push_back("banner " + unitId);
        return m_real.createBanner(unitId, size, position);
    }
    std::shared_ptr<rl::ads::Interstitial> createInterstitial(const std::string& unitId) override {
        calls.push_back("interstitial " + unitId);
        return m_real.createInterstitial(unitId);
    }
    rl::ads::RewardBasedVideo& rewardBasedVideo() override {
        calls.push_back("rewarded video");
        return m_real.rewardBasedVideo();
    }

    std::vector<std::string> calls;

private:
    rl::ads::SimulatedPrimaryNetwork m_real;
};

class AdsSceneTest : public ::testing::Test {
protected:
    AdsSceneTest() {
        rl::Log::clearCapture();
        game::registerGameClasses();
        game::resetSharedState();
        store.open(dir.path() / "prefs");
        engine.setPreferenceStore(&store);
        engine.setService<rl::ads::PrimaryAdNetwork>(&primary);
        engine.setService<rl::ads::SecondaryAdNetwork>(&secondary);
        engine.setService<rl::ads::AdSimulation>(&simulation);
        engine.setService<rl::services::Analytics>(&analytics);
        engine.setService<rl::services::Messaging>(&messaging);
        engine.setService<rl::services::PushService>(&push);
        engine.addFrameStartHook([this] { simulation.update(); });
    }
    // Behaviours go before the networks and services they talk to.
    ~AdsSceneTest() override { engine.shutdown(); }

    // A scene named `name` with one "AdsManager" object carrying the facade and, if asked, the
    // start-up behaviour (added after the facade, as the loading scene adds them).
    void addAdsScene(const std::string& name, bool withStartUp = false, bool startUpFirst = false) {
        engine.addScene(name, [withStartUp, startUpFirst](rl::Engine& e) {
            rl::GameObject& o = e.createObject("AdsManager");
            if (withStartUp && startUpFirst) o.addComponent<AllAdsInitialize>();
            o.addComponent<AllAdsFunctions>();
            if (withStartUp && !startUpFirst) o.addComponent<AllAdsInitialize>();
        });
    }
    // A scene with nothing of the ads in it.
    void addEmptyScene(const std::string& name) {
        engine.addScene(name, [](rl::Engine& e) { e.createObject("Nothing"); });
    }

    void frame() { engine.runFrame(1.0 / 60.0); }
    void runFor(double seconds) {
        const long count = std::lround(seconds * 60.0);
        for (long i = 0; i < count; ++i) frame();
    }

    AllAdsFunctions& facade() { return AllAdsFunctions::Instance(engine); }

    // Calls an operation of the facade by its registered name, as scenes and scenarios do.
    void callOp(const std::string& name, std::vector<rl::Value> args = {}) {
        const rl::OperationInfo* op = AllAdsFunctions::classInfo().findOperation(name);
        ASSERT_NE(op, nullptr) << "AllAdsFunctions registers no operation " << name;
        op->call(static_cast<rl::Component*>(&facade()), args);
    }
    // A facade field by its registered name.
    template <class T>
    T& field(const std::string& name) {
        const rl::FieldInfo* f = AllAdsFunctions::classInfo().findField(name);
        if (!f) throw std::invalid_argument("AllAdsFunctions registers no field " + name);
        return *static_cast<T*>(f->address(static_cast<rl::Component*>(&facade())));
    }
    rl::ads::BannerView* banner(const std::string& name) {
        return field<std::shared_ptr<rl::ads::BannerView>>(name).get();
    }
    rl::ads::Interstitial* interstitialAd(const std::string& name) {
        return field<std::shared_ptr<rl::ads::Interstitial>>(name).get();
    }

    // Log lines since the test began that contain `text`.
    static long logCount(const std::string& text) {
        const auto lines = rl::Log::captured();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    ScratchDir dir;
    rl::PreferenceStore store;
    rl::Engine engine;
    rl::ads::AdSimulation simulation{engine.events(), [this] { return engine.time().unscaledTime; }};
    RecordingPrimary primary{simulation};
    rl::ads::SimulatedSecondaryNetwork secondary{simulation};
    rl::services::SystemDeviceClock deviceClock;
    rl::services::Analytics analytics{dir.path() / "state", engine.events(), deviceClock};
    rl::services::Messaging messaging{engine.events()};
    rl::services::PushService push{engine.events()};
};

}  // namespace game::test
