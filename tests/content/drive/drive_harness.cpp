/*
 * Builds a bare engine world holding one level's track, a vehicle tagged as the player and a set
 * of touch buttons, then steps it at a fixed frame length. The constructor wires the parts and
 * ends with a zero-length frame, so set-up costs no game time. After startEngine, each driven
 * frame lets the autopilot work the touch controls before the engine runs. The recorder on the
 * vehicle logs trigger entries and handles pickups, and its start time is also the zero of the
 * clock.
 */
#include "drive_harness.h"

#include "content/scenes/level_tracks.h"
#include "content/vehicles/vehicle_catalogue.h"
#include "platform/engine/collider.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/rigid_body.h"

#include <algorithm>

namespace rl::content::drive {

const ClassInfo& EntryRecorder::classInfo() {
    static const ClassInfo info =
        ClassBuilder<EntryRecorder>("EntryRecorder", &Behaviour::classInfo()).build();
    return info;
}

bool EntryRecorder::entered(const std::string& tag) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.tag == tag; });
}

void EntryRecorder::update() {
    // The first reading replaces the 1e9 start value, which is left standing only if no update
    // found a controller.
    if (auto* v = gameObject().getComponent<vehicle::VehicleController>())
        lowestFuel = std::min(lowestFuel, v->fuel());
}

void EntryRecorder::onTriggerEnter(Collider& volume) {
    GameObject& o = volume.gameObject();
    auto* v = gameObject().getComponent<vehicle::VehicleController>();
    // Logged before the refuel step, so the entry holds the fuel on arrival: a can met at 30 units
    // is noted with 30, and setFuel is then given 50.
    entries.push_back(Entry{o.tag(), o.name(), engine().time().frameCount, engine().time().time - startedAt,
                            v ? v->fuel() : 0.0f});
    const std::string& tag = o.tag();
    if (tag == "coin" || tag == "star" || tag == "magnet" || tag == "refuel" || tag == "checkpoint" ||
        tag == "checkpointstart") {
        engine().destroy(o);
        if (tag == "refuel" && v && v->fuel() > 0.0f) v->setFuel(v->fuel() + 20.0f);
    }
}

DriveHarness::DriveHarness(int level, int vehicleIndex)
    : m_engine(0x5eed), m_physics(m_engine), m_registry(m_engine) {
    m_track = &levelTrack(level);
    m_engine.instantiate(trackPrefab(level), Vec3(0.0f), identityRotation());

    GameObject& car = m_engine.createObject("Vehicle");
    car.setTag("Player");
    // Kept inactive until the body, controller and recorder are attached and the index and tuning
    // are set, so activation finds the vehicle complete.
    car.setActive(false);
    car.setPosition(m_track->startPose.position);
    car.setRotation(m_track->startPose.rotation);
    const physics::VehicleTuning tuning = content::vehicleTuning(vehicleIndex);
    car.addComponent<physics::RigidBody>().mass = tuning.mass;
    m_vehicle = &car.addComponent<vehicle::VehicleController>();
    m_vehicle->vehicleIndex = vehicleIndex;
    m_vehicle->tuning = tuning;
    m_recorder = &car.addComponent<EntryRecorder>();
    car.setActive(true);

    GameObject& hud = m_engine.createObject("Controls");
    m_controls = &hud.addComponent<vehicle::TouchControls>();
    auto button = [&](const char* name) -> Handle<Button> {
        return &m_engine.createObject(name, &hud).addComponent<Button>();
    };
    m_controls->gasButton = button("Gas");
    m_controls->brakeButton = button("Brake");
    m_controls->leftButton = button("Left");
    m_controls->rightButton = button("Right");
    m_controls->handbrakeButton = button("Handbrake");

    vehicle::AutopilotPath path;
    // The whole path gets the narrowest width: samples of 8, 6 and 7 give 6. The road must have at
    // least one sample, since the first one seeds the minimum.
    path.roadWidth = m_track->road.front().width;
    for (const RoadSample& s : m_track->road) {
        path.points.push_back(s.position);
        path.roadWidth = std::min(path.roadWidth, s.width);
    }
    m_autopilot = std::make_unique<vehicle::Autopilot>(m_engine, std::move(path));
    vehicle::ControlSettings::reset();
    m_engine.runFrame(0.0);
}

// The body runs before the members are destroyed, so the engine shuts down while the physics,
// registry and autopilot still exist.
DriveHarness::~DriveHarness() { m_engine.shutdown(); }

void DriveHarness::startEngine() {
    m_vehicle->canControl = true;
    m_vehicle->setFuelConsumption(true);
    m_vehicle->startEngine();
    m_recorder->startedAt = m_engine.time().time;
}

void DriveHarness::frame(bool drive) {
    if (drive) m_autopilot->drive(*m_controls);
    m_engine.runFrame(frameSeconds);
}

double DriveHarness::clock() const { return m_engine.time().time - m_recorder->startedAt; }

}  // namespace rl::content::drive
