/*
 * Lets a scenario read and change the player vehicle, fire trigger volumes at it and have it drive
 * itself. addVehicleCommands registers the handlers; each looks the vehicle or controls up again
 * through the session when it runs, since scene loads replace them. Handlers return an empty
 * string for success and a message for failure. The autopilot is the one part with lasting state:
 * its command switches a shared driver on or off, and a hook on the engine's frame start does the
 * driving.
 */
#include "app/scenario/vehicle_commands.h"

#include "app/scenario/scenario_runner.h"
#include "content/scenes/level_tracks.h"
#include "game/menu/main_menu.h"
#include "platform/engine/base/log.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/touch_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace rl::app::scenario {
namespace {

// Shown in error messages; keep it in step with isVehicleMember and the branches of
// readVehiclePath.
const char* const kVehicleMembers =
    "vehicle.fuel, vehicle.capacity, vehicle.kinematic, vehicle.control, vehicle.engine, vehicle.position, "
    "vehicle.rotation, vehicle.speed";

// Null when no game is running, the engine has no registry, or the registry has no player vehicle.
// Callers check for it on each use and do not keep the pointer.
vehicle::VehicleController* playerVehicle(ScenarioRunner& runner) {
    GameSession& session = runner.session();
    if (!session.running()) return nullptr;
    vehicle::VehicleRegistry* registry = vehicle::VehicleRegistry::of(session.engine());
    return registry ? registry->playerVehicle() : nullptr;
}

bool isVehicleMember(const std::string& name) {
    return name == "fuel" || name == "capacity" || name == "kinematic" || name == "control" ||
           name == "engine" || name == "position" || name == "rotation" || name == "speed";
}

PathAnswer readVehiclePath(ScenarioRunner& runner, const Path& path) {
    // The name is checked before the vehicle is looked up, so a typo is an error even with no game
    // running, while a known name without a vehicle gives a default value.
    if (path.steps.size() != 2 || path.steps[1].isIndex || !isVehicleMember(path.steps[1].name))
        return {{}, "unknown path '" + path.text + "' (the vehicle has " + kVehicleMembers + ")"};
    const vehicle::VehicleController* v = playerVehicle(runner);
    if (!v) return {rl::Value(), {}};
    const std::string& what = path.steps[1].name;
    if (what == "fuel") return {rl::Value(v->fuel()), {}};
    if (what == "capacity") return {rl::Value(v->capacity()), {}};
    if (what == "kinematic") {
        const physics::RigidBody* body = v->rigidBody();
        // A vehicle without a rigid body answers with a default value, not with false.
        return {body ? rl::Value(body->isKinematic()) : rl::Value(), {}};
    }
    if (what == "control") return {rl::Value(v->canControl), {}};
    if (what == "engine") return {rl::Value(v->engineOn()), {}};
    if (what == "speed") return {rl::Value(v->speed()), {}};
    const GameObject& o = v->gameObject();
    if (what == "position") {
        const Vec3 p = o.position();
        return {rl::Value(rl::VectorValue{{p.x, p.y, p.z}}), {}};
    }
    // Only `rotation` is left here, because isVehicleMember let the name through. A member added
    // there without a branch above would be answered with the rotation.
    const Quat q = o.rotation();
    return {rl::Value(rl::VectorValue{{q.x, q.y, q.z, q.w}}), {}};
}

std::string writeVehiclePath(ScenarioRunner& runner, const Path& path, const Value& value) {
    if (path.steps.size() != 2 || path.steps[1].name != "fuel")
        return "cannot set '" + path.text + "' (only vehicle.fuel)";
    if (!value.isNumeric()) return "set vehicle.fuel takes a number";
    vehicle::VehicleController* v = playerVehicle(runner);
    // A missing vehicle is only noted: the empty result counts as success and the scenario goes
    // on.
    if (!v) {
        runner.note("set " + path.text + ": there is no player vehicle now");
        return {};
    }
    // `number` holds the value for integers too, so `set vehicle.fuel 5` and `5.0` do the same.
    v->setFuel(static_cast<float>(value.number));
    return {};
}

// The player vehicle enters volume K of a tag, as the physics would report it; the vehicle stays put.
std::string enterTrigger(ScenarioRunner& runner, const Command& c) {
    GameSession& session = runner.session();
    if (!session.running()) return "'trigger' needs a running game: use launch first";
    vehicle::VehicleController* v = playerVehicle(runner);
    if (!v) return "trigger " + c.text + ": there is no player vehicle";
    Engine& engine = session.engine();
    // Objects in creation order: the order the track lays them out from start to finish.
    std::vector<Collider*> volumes;
    for (GameObject* o : engine.allObjects()) {
        // Inactive and dying objects are skipped, so K counts what can be entered at this moment.
        // Once the first of three volumes is destroyed, K = 0 means the former second.
        if (o->tag() != c.text || !o->activeInHierarchy() || o->markedForDestruction()) continue;
        for (const auto& component : o->components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (collider && collider->isTrigger() && collider->enabled()) {
                volumes.push_back(collider);
                // One volume per object: a second trigger collider on the same object must not
                // shift the numbering.
                break;
            }
        }
    }
    // K counts from 0. The sign is tested before the cast, which would turn -1 into a huge index.
    if (c.count < 0 || static_cast<std::size_t>(c.count) >= volumes.size())
        return "trigger " + c.text + " " + std::to_string(c.count) + ": " + std::to_string(volumes.size()) +
               " volume(s) tagged \"" + c.text + "\" can be entered now";
    engine.dispatchTriggerEnter(v->gameObject(), *volumes[static_cast<std::size_t>(c.count)]);
    return {};
}

// The built-in driver as the runner keeps it: made again for each scene's controls and level.
struct AutopilotDriver {
    bool on = false;
    std::unique_ptr<vehicle::Autopilot> pilot;
    Handle<vehicle::TouchControls> controls;
    // With `controls` and `level`, this records what the pilot was built for; frame() rebuilds it
    // when one of them changes.
    std::uint64_t scene = 0;
    int level = -1;
    std::string failure;  // why no path could be made, logged once

    // Lets go of the controls before dropping the pilot, but only if they still exist: after a
    // scene load the handle may be empty. `on` is untouched, so frame() can use this to start
    // afresh.
    void stop() {
        if (pilot)
            if (vehicle::TouchControls* c = controls.get()) pilot->release(*c);
        pilot.reset();
        controls = nullptr;
    }

    // Runs at each frame start. It builds a pilot when there is none or the old one no longer
    // fits, then lets it drive.
    void frame(Engine& engine) {
        if (!on) return;
        auto* live =
            static_cast<vehicle::TouchControls*>(engine.findLive(vehicle::TouchControls::classInfo()));
        // While a scene has no active controls the pilot is kept and simply does not drive.
        if (!live || !live->isActiveAndEnabled()) return;
        const int wanted = MainMenu::levelSelected;
        // A restart of the same level keeps `level` the same, so the scene count and the controls
        // are compared too.
        if (!pilot || live != controls.get() || engine.scenesLoaded() != scene || wanted != level) {
            stop();
            try {
                const content::TrackData& track = content::levelTrack(wanted);
                vehicle::AutopilotPath path;
                // The path gets the narrowest width of the road: samples of 10, 7 and 9 give 7.
                // The 8.0 stands only when the road has no samples.
                path.roadWidth = track.road.empty() ? 8.0f : track.road.front().width;
                for (const content::RoadSample& s : track.road) {
                    path.points.push_back(s.position);
                    path.roadWidth = std::min(path.roadWidth, s.width);
                }
                pilot = std::make_unique<vehicle::Autopilot>(engine, std::move(path));
            } catch (const std::exception& e) {
                // stop() has cleared the pilot, so a failed build is tried again on the next
                // frame; comparing with the last message keeps the log to one line.
                if (failure != e.what()) Log::error(std::string("autopilot: no road to drive: ") + e.what());
                failure = e.what();
                return;
            }
            // Recorded only after the pilot exists, so these fields describe a pilot that was
            // really built.
            controls = live;
            scene = engine.scenesLoaded();
            level = wanted;
        }
        pilot->drive(*live);
    }
};

}  // namespace

void addVehicleCommands(ScenarioRunner& runner) {
    ScenarioRunner* r = &runner;
    runner.addPathRoot(
        "vehicle", [r](const Path& path) { return readVehiclePath(*r, path); },
        [r](const Path& path, const Value& value) { return writeVehiclePath(*r, path, value); });
    runner.addCommand(CommandKind::Trigger, [r](const Command& c) { return enterTrigger(*r, c); });

    // The command's closure owns the driver, so it lives as long as the command is registered.
    auto driver = std::make_shared<AutopilotDriver>();
    runner.addCommand(CommandKind::Autopilot, [r, driver](const Command& c) -> std::string {
        GameSession& session = r->session();
        // Turning it off works without a game as well; only the release of the controls needs a
        // running one.
        if (!c.on) {
            driver->on = false;
            if (session.running()) driver->stop();
            return {};
        }
        if (!session.running()) return "'autopilot on' needs a running game: use launch first";
        Engine& engine = session.engine();
        driver->on = true;
        // One hook per process; the engine keeps it, so it reaches the driver weakly.
        if (!engine.service<AutopilotDriver>()) {
            // Once the driver is gone the lock fails and the hook does nothing.
            std::weak_ptr<AutopilotDriver> weak = driver;
            Engine* e = &engine;
            engine.addFrameStartHook([weak, e] {
                if (auto d = weak.lock()) d->frame(*e);
            });
            // Marks this engine as hooked. Without it, `autopilot on` given twice would add a
            // second hook and drive twice per frame.
            engine.setService<AutopilotDriver>(driver.get());
        }
        return {};
    });
}

}  // namespace rl::app::scenario
