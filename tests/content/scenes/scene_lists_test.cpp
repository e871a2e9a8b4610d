// The lists the game indexes without checks, as each scene builder wires them: the sizes the game
// requires and not one empty entry. A scene that comes up short would fail only when a player
// reaches the missing entry (level 17, vehicle 4, sound 9 ...).

#include "content/scenes/scene_list.h"
#include "game/game_classes.h"
#include "game/state/game_rules.h"
#include "game/state/shared_state.h"
#include "platform/ads/ad_simulation.h"
#include "platform/ads/simulated_primary_network.h"
#include "platform/ads/simulated_secondary_network.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/path.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/services/analytics.h"
#include "platform/services/messaging.h"
#include "platform/services/push_service.h"
#include "platform/services/settings.h"
#include "platform/services/system_device_clock.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/vehicle_registry.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The engine with the platform the app gives it (simulated ads, physics, vehicles, services), and
// the three scenes in build order, each loaded as the game loads it.
class SceneListsTest : public ::testing::Test {
protected:
    SceneListsTest() {
        rl::Log::clearCapture();
        game::registerGameClasses();
        game::resetSharedState();
        m_store.open(m_dir / "prefs");
        m_store.setString("instruction", "completed");
        engine.setPreferenceStore(&m_store);
        engine.setService<rl::ads::PrimaryAdNetwork>(&m_primary);
        engine.setService<rl::ads::SecondaryAdNetwork>(&m_secondary);
        engine.setService<rl::ads::AdSimulation>(&m_ads);
        engine.addFrameStartHook([this] { m_ads.update(); });
        engine.setService<rl::services::Settings>(&m_settings);
        engine.setService<rl::services::Analytics>(&m_analytics);
        engine.setService<rl::services::Messaging>(&m_messaging);
        engine.setService<rl::services::PushService>(&m_push);
        engine.setService<const rl::services::DeviceClock>(&m_clock);
        rl::content::registerScenes(engine);
    }
    ~SceneListsTest() override {
        engine.shutdown();
        m_store.close();
    }

    void load(int index) {
        engine.loadScene(index);
        engine.runFrame(0.0);
        engine.runFrame(1.0 / 60.0);
        ASSERT_EQ(engine.activeScene()->buildIndex(), index);
        ASSERT_FALSE(rl::Log::contains("Exception")) << "the scene did not come up cleanly";
    }

    // Every entry of the list at PATH reaches something with a name: no empty handle, picture,
    // template or sound. Returns the count.
    long long checkList(const std::string& path) {
        const rl::PathResult count = rl::resolvePath(engine, path + ".count");
        EXPECT_TRUE(count.error.empty()) << path << ": " << count.error;
        const rl::Value n = rl::readRef(count.ref);
        if (!n.isInt()) {
            ADD_FAILURE() << path << " is no list in this scene (reads " << n.toString() << ")";
            return -1;
        }
        for (long long k = 0; k < n.asInt(); ++k) {
            const std::string entry = path + "[" + std::to_string(k) + "]";
            const rl::Value v = rl::readRef(rl::resolvePath(engine, entry).ref);
            EXPECT_FALSE(v.isNone() || v.toString() == "\"\"") << entry << " is empty";
        }
        return n.asInt();
    }

    rl::Engine engine{1};

private:
    rl::test::TempDir m_scratch{"rl-scene-lists"};
    fs::path m_dir = m_scratch.path();
    rl::PreferenceStore m_store;
    rl::ads::AdSimulation m_ads{engine.events(), [this] { return engine.time().unscaledTime; }};
    rl::ads::SimulatedPrimaryNetwork m_primary{m_ads};
    rl::ads::SimulatedSecondaryNetwork m_secondary{m_ads};
    rl::physics::PhysicsSystem m_physics{engine};
    rl::vehicle::VehicleRegistry m_vehicles{engine};
    rl::services::Settings m_settings{m_dir / "config" / "settings.json"};
    rl::services::SystemDeviceClock m_clock;
    rl::services::Analytics m_analytics{m_dir / "state", engine.events(), m_clock};
    rl::services::Messaging m_messaging{engine.events()};
    rl::services::PushService m_push{engine.events()};
};

struct ListSize {
    const char* path;
    long long count;
};

// The level scene: per level, per vehicle, per panel, per sound and per instruction page.
const ListSize kLevelLists[] = {
    {"GameManager.allLevelsActive", 20},   {"GameManager.allLevelsActivePos", 20},
    {"GameManager.allLevelsStartPos", 20}, {"GameManager.alllevelsAnim", 20},
    {"GameManager.allJeeps", 5},           {"GameManager.spawnableVehicles", 5},
    {"GameManager.explosionVehicles", 5},  {"GameManager.gamePlayPanels", 9},
    {"GameManager.allsoundsManager", 10},  {"GameManager.instructionsAll", 13},
    {"GameManager.handimages", 13},
};

// The menu scene: panels, levels on the map, showroom displays, ability bars, arrows, sound buttons.
const ListSize kMenuLists[] = {
    {"MainMenu.allPanels", 6}, {"MainMenu.org_level_image", 20}, {"MainMenu.level_selected_image", 20},
    {"MainMenu.lvlstars", 20}, {"MainMenu.allBikes", 5},         {"MainMenu.forCarsAblility", 4},
    {"MainMenu.leftRight", 2}, {"MainMenu.sounds", 2},
};

TEST_F(SceneListsTest, TheLevelSceneHoldsEveryEntryTheGameCanReach) {
    load(game::LoadingSceneIndex);
    load(game::MainMenuSceneIndex);
    load(game::GamePlaySceneIndex);
    for (const ListSize& list : kLevelLists) EXPECT_EQ(checkList(list.path), list.count) << list.path;
    // The win panel's buttons and the tally's coin slot are read from entry 0 on.
    EXPECT_GE(checkList("LevelRewardCount.completePanelButtons"), 1);
    EXPECT_GE(checkList("LevelRewardCount.trainingModeCoins"), 1);
}

TEST_F(SceneListsTest, TheMenuSceneHoldsEveryEntryTheGameCanReach) {
    load(game::LoadingSceneIndex);
    load(game::MainMenuSceneIndex);
    for (const ListSize& list : kMenuLists) EXPECT_EQ(checkList(list.path), list.count) << list.path;
    for (int level = 0; level < 20; ++level) {
        const std::string stars = "MainMenu.lvlstars[" + std::to_string(level) + "].stars";
        EXPECT_EQ(checkList(stars), 6) << stars;
    }
    // The twenty level buttons are the map's children, each a button with a picture.
    const rl::Value children = rl::readRef(rl::resolvePath(engine, "MainMenu.allLevels.childCount").ref);
    ASSERT_TRUE(children.isInt());
    EXPECT_EQ(children.asInt(), 20);
    for (int level = 0; level < 20; ++level) {
        const std::string button = "MainMenu.allLevels.child[" + std::to_string(level) + "]";
        EXPECT_FALSE(rl::readRef(rl::resolvePath(engine, button + ".interactable").ref).isNone()) << button;
        EXPECT_FALSE(rl::readRef(rl::resolvePath(engine, button + ".sprite").ref).isNone()) << button;
    }
}

}  // namespace
