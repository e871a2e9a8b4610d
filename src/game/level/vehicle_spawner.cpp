/*
 * Returns the player's vehicle to the road. Spawn settles the life counter and its HUD, picks a
 * pose from the checkpoint or the follow camera, and hands both vehicle and pose to placeVehicle.
 * It then holds the body kinematic, and a delayed call to resetJeepRigidbody gives it back to the
 * physics. GameManager and PlayerGamePlay share the counter, the saved pose and the respawn flag
 * through statics, so GameManager's instance must exist before Spawn runs.
 */
#include "game/level/vehicle_spawner.h"

#include "game/level/game_manager.h"
#include "game/level/player_game_play.h"
#include "game/menu/main_menu.h"
#include "game/state/game_rules.h"
#include "platform/engine/engine.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

rl::Handle<VehicleSpawner> VehicleSpawner::instance = {};

void VehicleSpawner::resetStatics() { instance = {}; }

const rl::ClassInfo& VehicleSpawner::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<VehicleSpawner>("VehicleSpawner", &rl::Behaviour::classInfo())
            .field("selectableVehicles", &VehicleSpawner::selectableVehicles)
            .staticField("instance", &instance)
            .op("Spawn", &VehicleSpawner::Spawn)
            .op("resetJeepRigidbody", &VehicleSpawner::resetJeepRigidbody)
            .resetStatics(&VehicleSpawner::resetStatics)
            .build();
    return info;
}

void VehicleSpawner::awake() { instance = this; }

rl::vehicle::VehicleController* VehicleSpawner::placeVehicle(rl::vehicle::VehicleController* vehicle,
                                                             const rl::Vec3& position,
                                                             const rl::Quat& rotation, bool registerAsPlayer,
                                                             bool controllable, bool engineRunning) {
    rl::GameObject& object = vehicle->gameObject();
    object.setActive(true);
    // The respawn passes a rotation that keeps only the turn about the vertical axis and is not of
    // unit length; the transform takes it normalised (all zero: no turn).
    const float length = glm::length(glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w));
    // For example y 0.3 and w 0.4 have length 0.5 and become y 0.6 and w 0.8. The threshold keeps
    // the division away from a zero length.
    const rl::Quat unit = length > 1e-6f ? rl::Quat(rotation.w / length, rotation.x / length,
                                                    rotation.y / length, rotation.z / length)
                                         : rl::identityRotation();
    object.setPosition(position);
    object.setRotation(unit);
    // The controller gets the same normalised pose as the transform, so the two agree on where the
    // vehicle stands.
    vehicle->teleport(position, unit);
    vehicle->canControl = controllable;
    if (registerAsPlayer)
        if (auto* registry = rl::vehicle::VehicleRegistry::of(object.engine()))
            registry->registerPlayerVehicle(vehicle);
    if (engineRunning)
        vehicle->startEngineInstant();
    else
        vehicle->killEngine();
    return vehicle;
}

void VehicleSpawner::Spawn() {
    rl::Engine& e = engine();
    GameManager& gm = *GameManager::instance;
    e.setTimeScale(game::TimeScaleNormal);
    if (GameManager::starsLifeCounter != 0) {
        // The flag tells the two ways in apart: clear means the button was pressed, set means a
        // fall. The fall branch clears it again, so that the next press of the button counts as
        // one.
        if (!PlayerGamePlay::checkforbtnrespawn) {
            // The HUD's respawn button while driving.
            GameManager::starsLifeCounter -= 1;
            if (GameManager::starsLifeCounter == 0) gm.respawnButton->interactable = false;
        } else {
            // After a fall into a respawn zone.
            if (PlayerGamePlay* player = PlayerGamePlay::instance.get())
                if (rl::GameObject* zone = player->respawnObj.get()) zone->setActive(true);
            GameManager::starsLifeCounter -= 1;
            gm.respawnPanelLoading->setActive(false);
            PlayerGamePlay::checkforbtnrespawn = false;
        }
    }
    gm.showStarsLife->text = std::to_string(GameManager::starsLifeCounter);

    auto* registry = rl::vehicle::VehicleRegistry::of(e);
    rl::Vec3 position{0.0f};
    // All zero stands for no rotation found; placeVehicle turns it into the identity.
    rl::Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    // Read before placeVehicle registers the vehicle below. With no player vehicle registered yet,
    // the saved pose is passed over and the camera's is tried.
    if (registry && registry->playerVehicle()) {
        position = gm.newSavedPosition;
        rotation = gm.newSavedRotation;
    }
    // A position of exactly zero means no checkpoint has been saved, so a checkpoint at the
    // world's origin would also give way to the camera.
    if (position == rl::Vec3(0.0f) && registry && registry->playerCamera()) {
        position = registry->playerCamera()->position();
        rotation = registry->playerCamera()->rotation();
    }
    const rl::Quat upright(rotation.w, 0.0f, rotation.y, 0.0f);  // (0, y, 0, w), not normalised

    // The index comes from the menu's choice; at() throws for one outside the list, a negative one
    // included, since the cast makes it huge.
    rl::vehicle::VehicleController* vehicle =
        selectableVehicles.at(static_cast<std::size_t>(MainMenu::carSelected)).get();
    placeVehicle(vehicle, position, upright, true, true, true);
    // A kinematic body is not moved by forces or gravity, which holds the vehicle in its new pose
    // until the delayed call releases it.
    if (auto* body = vehicle->rigidBody()) body->setKinematic(true);
    // Remembered so that the release reaches this very vehicle, even if the menu's choice changes
    // in between.
    m_respawned = vehicle;
    // Found by name: the string must match the op registered in classInfo.
    invoke("resetJeepRigidbody", 0.1);
}

void VehicleSpawner::resetJeepRigidbody() {
    rl::vehicle::VehicleController* vehicle = m_respawned.get();
    // The handle is empty if nothing was respawned or the vehicle is gone; the currently selected
    // one is released instead.
    if (!vehicle) vehicle = selectableVehicles.at(static_cast<std::size_t>(MainMenu::carSelected)).get();
    if (vehicle)
        if (auto* body = vehicle->rigidBody()) body->setKinematic(false);
}
