/*
 * Runs the level from trigger volumes and a per-frame check. Entering a volume dispatches on its
 * tag: pickups and checkpoints change counters or the saved pose, a wreck schedules failLevel, a
 * respawn zone changes the time scale and opens a panel, and the finish starts a braking sequence
 * that ends by opening the win panel and saving progress. Meanwhile update glides the finish
 * camera and watches the fuel. The static flags are shared by all instances and read by other
 * behaviours such as MagnetAura.
 */
#include "game/level/player_game_play.h"

#include "game/ads/all_ads_functions.h"
#include "game/ads/facade_access.h"
#include "game/level/driving_controls.h"
#include "game/level/game_manager.h"
#include "game/menu/main_menu.h"
#include "game/state/game_rules.h"
#include "game/state/saved_keys.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/camera.h"
#include "platform/engine/media/renderer.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/store/preference_store.h"
#include "platform/store/store_transaction.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/vehicle_controller.h"

rl::Handle<PlayerGamePlay> PlayerGamePlay::instance = {};
bool PlayerGamePlay::magnetEffectBool = false;
bool PlayerGamePlay::savePositionRotation = false;
bool PlayerGamePlay::checkforbtnrespawn = false;
bool PlayerGamePlay::failOnceOnfuel = false;

void PlayerGamePlay::resetStatics() {
    instance = {};
    magnetEffectBool = false;
    savePositionRotation = false;
    checkforbtnrespawn = false;
    failOnceOnfuel = false;
}

const rl::ClassInfo& PlayerGamePlay::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<PlayerGamePlay>("PlayerGamePlay", &rl::Behaviour::classInfo())
            .field("coinsParticles", &PlayerGamePlay::coinsParticles)
            .field("savePosition", &PlayerGamePlay::savePosition)
            .field("saveRotation", &PlayerGamePlay::saveRotation)
            .field("camLerpPosition", &PlayerGamePlay::camLerpPosition)
            .field("camLerpOnFinish", &PlayerGamePlay::camLerpOnFinish)
            .field("respawnObj", &PlayerGamePlay::respawnObj)
            .staticField("instance", &instance)
            .staticField("magnetEffectBool", &magnetEffectBool)
            .staticField("savePositionRotation", &savePositionRotation)
            .staticField("checkforbtnrespawn", &checkforbtnrespawn)
            .staticField("failOnceOnfuel", &failOnceOnfuel)
            .op("failLevel", &PlayerGamePlay::failLevel)
            .coroutine("brakeOnOffFinish", &PlayerGamePlay::brakeOnOffFinish)
            .coroutine("magnetEffectCoins", &PlayerGamePlay::magnetEffectCoins)
            .resetStatics(&PlayerGamePlay::resetStatics)
            .build();
    return info;
}

// Statics outlive the scene's objects, so flags left from an earlier run are cleared here. With
// several vehicles in the level, the last one to start holds `instance`.
void PlayerGamePlay::start() {
    instance = this;
    magnetEffectBool = false;
    camLerpOnFinish = false;
    savePositionRotation = false;
    checkforbtnrespawn = false;
    failOnceOnfuel = false;
}

rl::GameObject* PlayerGamePlay::gameplayCamera() const {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->gameplayCamera.get() : nullptr;
}

// The particles appear at the tagged point, not at the pickup; without such an object there is no
// effect.
void PlayerGamePlay::pickupEffect() {
    if (rl::GameObject* point = engine().findWithTag("coinscollisionpoint"))
        engine().instantiate(coinsParticles, point->position(), point->rotation());
}

// Needs a live GameManager, which is dereferenced before the tag is even looked at. The branches
// exclude each other, and a volume with another tag is ignored.
void PlayerGamePlay::onTriggerEnter(rl::Collider& volumeCollider) {
    rl::Engine& e = engine();
    GameManager& gm = *GameManager::instance;
    rl::GameObject& volume = volumeCollider.gameObject();
    const std::string tag = volume.tag();

    if (tag == "coin" || tag == "magnet" || tag == "checkpoint" || tag == "checkpointstart" ||
        tag == "star" || tag == "refuel") {
        e.destroy(volume);  // gone at the end of the frame, so it counts once
        if (tag == "coin") {
            GameManager::levelsCoinsCounter += 1;
            gm.showLevelsCoinsCounter->text = std::to_string(GameManager::levelsCoinsCounter);
            pickupEffect();
            gm.playSound(GameManager::CoinSound);
        } else if (tag == "magnet") {
            pickupEffect();
            gm.playSound(GameManager::MagnetSound);
            startCoroutine("magnetEffectCoins");
        } else if (tag == "star") {
            pickupEffect();
            gm.playSound(GameManager::StarSound);
            GameManager::starsLifeCounter += 1;
            gm.showStarsLife->text = std::to_string(GameManager::starsLifeCounter);
        } else if (tag == "refuel") {
            pickupEffect();
            gm.playSound(GameManager::FuelCanSound);
            // A can adds fuel only while some is left: 15 becomes 35, but an empty tank stays
            // empty, so a can cannot undo the out-of-fuel stop in update.
            if (auto* vehicle = gameObject().getComponent<rl::vehicle::VehicleController>())
                if (vehicle->fuel() > 0.0f) vehicle->setFuel(vehicle->fuel() + 20.0f);
        }
        // The volume is already marked for destruction, but its pose and parent are still read
        // below. That relies on the removal waiting for the end of the frame.
        if (tag == "checkpoint") {
            pickupEffect();
            if (gateFlash) e.instantiate(gateFlash, volume.position(), volume.rotation());
            gm.playSound(GameManager::CheckpointSound);
            // The scene's layout matters here: the trigger must sit under the gate, and the gate's
            // first child is the part that turns green.
            if (rl::GameObject* gate = volume.parent())
                if (rl::GameObject* marker = gate->child(0))
                    if (auto* renderer = marker->getComponent<rl::Renderer>())
                        renderer->setMaterial(gm.greenCheckPoint);
        }
        // A start checkpoint skips the effects above but still saves the pose and enables the
        // respawn button.
        if (tag == "checkpoint" || tag == "checkpointstart") {
            if (!gm.respawnButton->interactable) gm.respawnButton->interactable = true;
            savePositionRotation = true;
            savePosition = volume.position();
            saveRotation = volume.rotation();
        }
        return;
    }

    if (tag == "camleave") {
        // Disabled first, so touching the volume again cannot set off a second explosion and a
        // second failLevel.
        volumeCollider.setEnabled(false);
        magnetEffectBool = false;
        if (rl::GameObject* camera = gameplayCamera())
            if (auto* follow = camera->getComponent<rl::vehicle::FollowCamera>()) follow->dropTarget();
        const rl::Vec3 wreckAt = gameObject().position();
        if (rl::GameObject* player = e.findWithTag("Player")) player->setActive(false);
        gm.playSound(GameManager::ExplosionSound);
        const auto car = static_cast<std::size_t>(MainMenu::carSelected);
        e.instantiate(gm.explosionVehicles.at(car), wreckAt, rl::identityRotation());
        invoke("failLevel", 2.5);
        return;
    }

    if (tag == "Finish") {
        finish(volume);
        return;
    }

    if (tag == "respawnplane") {
        e.setTimeScale(game::TimeScalePause);
        // Keeps a way back to the zone, which is inactive from the next line on.
        respawnObj = &volume;
        volume.setActive(false);
        // Lives are only tested here, not spent. Any nonzero count opens the loading panel; zero
        // opens the out-of-lives panel with its ad.
        if (GameManager::starsLifeCounter != 0) {
            gm.respawnPanelLoading->setActive(true);
        } else {
            gm.closeAllActiveOne(gm.gamePlayPanels.at(GameManager::OutOfLivesPanel).get());
            AllAdsFunctions& ads = game::adsFacade(e);
            ads.hideNormalBanner1();
            ads.showRectangle1();
        }
        checkforbtnrespawn = true;
    }
}

void PlayerGamePlay::finish(rl::GameObject& volume) {
    GameManager& gm = *GameManager::instance;
    if (auto* alarm = gm.sound(GameManager::LowFuelSound); alarm && alarm->isPlaying()) alarm->stop();
    gm.stopgameplaybtnspressingsObj->setActive(true);
    gm.starsShowCamFinish->gameObject().setActive(true);
    // The follow camera would otherwise keep steering the same camera that update now glides to
    // the finish.
    if (rl::GameObject* camera = gameplayCamera())
        if (auto* follow = camera->getComponent<rl::vehicle::FollowCamera>()) follow->setEnabled(false);
    // Child order in the scene matters: the volume's first child is the pose the camera glides to,
    // and that child's own first child is the effect to switch on.
    camLerpPosition = volume.child(0);
    if (camLerpPosition)
        if (rl::GameObject* effect = camLerpPosition->child(0)) effect->setActive(true);
    camLerpOnFinish = true;
    // Keeps a later contact with the finish from starting the whole sequence again.
    if (auto* collider = volume.getComponent<rl::Collider>()) collider->setEnabled(false);
    gm.playSound(GameManager::FinishSound);
    // The cast relies on findLive being asked for exactly the DrivingControls class.
    if (auto* controls = static_cast<DrivingControls*>(engine().findLive(DrivingControls::classInfo())))
        if (rl::Button* handbrake = controls->handbrakeButton.get()) handbrake->pressed = true;
    const auto car = static_cast<std::size_t>(MainMenu::carSelected);
    if (rl::GameObject* jeep = gm.allJeeps.at(car).get())
        if (auto* vehicle = jeep->getComponent<rl::vehicle::VehicleController>()) vehicle->toggleEngine();
    startCoroutine("brakeOnOffFinish");
}

// Reached by name through the delayed invoke after a wreck, so its registration in classInfo must
// keep the same spelling.
void PlayerGamePlay::failLevel() {
    engine().setTimeScale(game::TimeScalePanel);
    GameManager::failBool = true;
}

void PlayerGamePlay::update() {
    if (camLerpOnFinish && camLerpPosition) {
        if (rl::GameObject* camera = gameplayCamera()) {
            // Each frame covers a share of the distance still left, so the glide slows as it nears
            // the goal: at 60 frames per second t is about 0.023. The clamped blends keep a very
            // long frame from overshooting.
            const float t = 1.4f * static_cast<float>(time().deltaTime);
            camera->setPosition(rl::lerpClamped(camera->position(), camLerpPosition->position(), t));
            camera->setRotation(rl::slerpClamped(camera->rotation(), camLerpPosition->rotation(), t));
        }
    }
    auto* vehicle = gameObject().getComponent<rl::vehicle::VehicleController>();
    // The flag makes this a one-time stop. Without it the panel and the ad calls would repeat on
    // each update while the tank is empty.
    if (vehicle && vehicle->fuel() <= 0.0f && !failOnceOnfuel) {
        engine().setTimeScale(game::TimeScalePanel);
        if (auto* body = vehicle->rigidBody()) body->setKinematic(true);
        GameManager& gm = *GameManager::instance;
        gm.closeAllActiveOne(gm.gamePlayPanels.at(GameManager::OutOfFuelPanel).get());
        failOnceOnfuel = true;
        AllAdsFunctions& ads = game::adsFacade(engine());
        ads.hideNormalBanner1();
        ads.showRectangle1();
    }
}

// A magnet taken during the effect does not extend it. With one at 0 s and another at 6 s, the
// flag drops at 10 s and the second sequence is stopped; left running, it would clear the flag at
// 16 s and cut short a magnet taken at 12 s.
rl::Task PlayerGamePlay::magnetEffectCoins() {
    magnetEffectBool = true;
    co_await rl::wait(10.0);
    magnetEffectBool = false;
    stopCoroutine("magnetEffectCoins");  // a second magnet's sequence ends with the first
}

rl::Task PlayerGamePlay::brakeOnOffFinish() {
    auto* controls = static_cast<DrivingControls*>(engine().findLive(DrivingControls::classInfo()));
    // Pumps the brake: odd steps press and even steps release, 12 steps of 0.4 s making 4.8 s.
    // Ending on an even step leaves the brake released.
    for (int step = 1; step <= 12; ++step) {
        if (controls)
            if (rl::Button* brake = controls->brakeButton.get()) brake->pressed = (step % 2 == 1);
        co_await rl::wait(0.4);
    }
    GameManager& gm = *GameManager::instance;
    if (auto* finishSound = gm.sound(GameManager::FinishSound); finishSound && finishSound->isPlaying())
        finishSound->stop();
    // Also covers a magnet sequence still waiting, and this one. The rest runs through because it
    // never waits; a co_await added below might not resume.
    stopAllCoroutines();
    gm.winCanvas->setActive(true);
    // Opened before the coins are saved. If this enables the LevelRewardCount panel, its onEnable
    // reads the wallet without this level's coins and adds them itself; saving first would make it
    // show them twice.
    gm.closeAllActiveOne(gm.gamePlayPanels.at(GameManager::CompletePanel).get());
    // The next level and the level's coins in one commit.
    rl::PreferenceStore& prefs = engine().prefs();
    rl::StoreTransaction finish(prefs);
    // Only the newest unlocked level moves the limit: finishing level 3 with 3 stored gives 4,
    // while replaying level 1 leaves it at 3.
    if (MainMenu::levelSelected >= prefs.getInt(game::keys::UnlockLevels))
        prefs.setInt(game::keys::UnlockLevels, MainMenu::levelSelected + 1);
    prefs.setInt(game::keys::TotalCoins,
                 prefs.getInt(game::keys::TotalCoins) + GameManager::levelsCoinsCounter);
    finish.commit();
}
