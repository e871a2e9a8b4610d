/*
 * Connects a game object to a simulated vehicle body and runs the engine and fuel state around it.
 * awake builds the body and binds the object's RigidBody to it. After that, setInput only stores
 * what the driver wants, update advances the engine start and burns fuel each frame, and
 * fixedUpdate shapes the stored input and passes it to the body at each physics step. The engine
 * state links the two: update changes it and fixedUpdate reports it to the body. If awake fails
 * there is no body, and the methods that need one do nothing or return zero.
 */
#include "platform/vehicle/vehicle_controller.h"

#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/physics/vehicle_body.h"
#include "platform/vehicle/step_tap.h"
#include "platform/vehicle/vehicle_registry.h"

#include <algorithm>
#include <stdexcept>

namespace rl::vehicle {
namespace {

// Slack for rounding in summed frame times, so a start that is due is not held back one more
// frame.
constexpr double kTimeEpsilon = 1e-9;

physics::Pose poseOf(const GameObject& o) { return physics::Pose{o.position(), o.rotation()}; }

// Leaves out untouched when the value is not a number, so the caller can refuse it without side
// effects.
bool setNumber(const Value& v, float& out) {
    if (!v.isNumber()) return false;
    out = static_cast<float>(v.asNumber());
    return true;
}

}  // namespace

const ClassInfo& VehicleController::classInfo() {
    using V = VehicleController;
    // Setters return false for a value of the wrong type and change nothing. Properties given only
    // a getter have no setter here.
    static const ClassInfo info =
        ClassBuilder<V>("VehicleController", &Behaviour::classInfo())
            .field("vehicleIndex", &V::vehicleIndex)
            .field("engineStartSeconds", &V::engineStartSeconds)
            .field("canControl", &V::canControl)
            .property(
                "fuel", [](V& v) { return Value(v.fuel()); },
                [](V& v, const Value& x) {
                    float f = 0.0f;
                    if (!setNumber(x, f)) return false;
                    v.setFuel(f);
                    return true;
                })
            .property("capacity", [](V& v) { return Value(v.capacity()); })
            .property(
                "fuelConsumption", [](V& v) { return Value(v.fuelConsumption()); },
                [](V& v, const Value& x) {
                    if (!x.isBool()) return false;
                    v.setFuelConsumption(x.asBool());
                    return true;
                })
            .property("engineRunning", [](V& v) { return Value(v.engineRunning()); })
            .property("engineStarting", [](V& v) { return Value(v.engineStarting()); })
            .property("engineOn", [](V& v) { return Value(v.engineOn()); })
            .property("speed", [](V& v) { return Value(v.speed()); })
            .property("appliedSteer", [](V& v) { return Value(v.appliedSteer()); })
            .op("startEngine", &V::startEngine)
            .op("startEngineInstant", &V::startEngineInstant)
            .op("killEngine", &V::killEngine)
            .op("toggleEngine", &V::toggleEngine)
            .op("setFuel", &V::setFuel)
            .op("setFuelConsumption", &V::setFuelConsumption)
            .build();
    return info;
}

// Defined here, not in the header, because unique_ptr needs the complete VehicleBody type to
// destroy it.
VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

// The body lives in the physics system's world, so once that system is gone the pointer must not
// be used even though it is still set.
physics::VehicleBody* VehicleController::liveBody() const {
    return m_body && physics::PhysicsSystem::of(engine()) ? m_body.get() : nullptr;
}

void VehicleController::startEngine() {
    // A repeated call during a start does not push the deadline back. With the default 1.2 s, a
    // start at time 10 is due at 11.2.
    if (m_engineState != EngineState::Off) return;
    m_engineState = EngineState::Starting;
    m_startingUntil = engine().time().time + engineStartSeconds;
}

// Also cuts short an ordinary start; the old deadline is then ignored, as update reads it only
// while Starting.
void VehicleController::startEngineInstant() { m_engineState = EngineState::Running; }

void VehicleController::killEngine() { m_engineState = EngineState::Off; }

void VehicleController::toggleEngine() {
    if (engineOn())
        killEngine();
    else
        startEngine();
}

void VehicleController::setFuel(float units) { m_fuel = units; }

float VehicleController::speed() const {
    physics::VehicleBody* body = liveBody();
    return body ? body->speed() : 0.0f;
}

physics::RigidBody* VehicleController::rigidBody() const {
    return gameObject().getComponent<physics::RigidBody>();
}

// The object moves first because the body's pose is read back from it. Clearing the applied
// steering keeps the old wheel angle from carrying over to the new place.
void VehicleController::teleport(const Vec3& position, const Quat& rotation) {
    GameObject& o = gameObject();
    o.setPosition(position);
    o.setRotation(rotation);
    m_appliedSteer = 0.0f;
    if (physics::VehicleBody* body = liveBody()) body->setPose(poseOf(o));
}

void VehicleController::awake() {
    GameObject& o = gameObject();
    physics::PhysicsSystem* system = physics::PhysicsSystem::of(engine());
    if (!system) {
        Log::error("VehicleController on '" + o.name() +
                   "': the engine has no physics system; it cannot move");
        return;
    }
    try {
        // The tuning and the object's pose are read here, so both must be set before the object
        // first becomes active.
        m_body = std::make_unique<physics::VehicleBody>(system->world(), tuning, poseOf(o), 0);
    } catch (const std::exception& e) {
        Log::error("VehicleController on '" + o.name() + "': " + e.what());
        return;
    }
    physics::RigidBody* rb = rigidBody();
    if (!rb) rb = &o.addComponent<physics::RigidBody>();
    // Replaces any mass already set on the RigidBody, so the tuning decides.
    rb->mass = tuning.mass;
    rb->bind(m_body->bodyId());
    // Tracked as it is: its pose is written back after each step, and trigger entries name this object.
    system->attach(*rb);
}

void VehicleController::onEnable() {
    // Shown again: back at its object's pose, from rest.
    if (physics::VehicleBody* body = liveBody()) body->setPose(poseOf(gameObject()));
    if (VehicleRegistry* registry = VehicleRegistry::of(engine())) {
        VehicleController* current = registry->playerVehicle();
        // An active player vehicle keeps its place; this one takes over only when there is none or
        // the current one is inactive.
        if (!current || !current->gameObject().activeInHierarchy()) registry->registerPlayerVehicle(this);
    }
}

// Detaches only if the RigidBody still refers to this body. The check needs the body's id, so it
// comes before the reset.
void VehicleController::onDestroy() {
    if (physics::PhysicsSystem* system = physics::PhysicsSystem::of(engine()))
        if (physics::RigidBody* rb = rigidBody(); rb && m_body && rb->body() == m_body->bodyId())
            system->detach(*rb);
    m_body.reset();
}

void VehicleController::update() {
    if (m_engineState == EngineState::Starting && time().time >= m_startingUntil - kTimeEpsilon)
        m_engineState = EngineState::Running;
    // A starting engine burns fuel too. Without control only the idle rate applies. With the
    // default settings full throttle burns 0.25 + 0.75 = 1 unit a second, so 100 units last 100 s.
    if (m_useFuel && engineOn()) {
        const float throttle = canControl ? std::clamp(m_input.throttle, 0.0f, 1.0f) : 0.0f;
        const float burn = (fuelSettings.idlePerSecond + fuelSettings.throttlePerSecond * throttle) *
                           static_cast<float>(time().deltaTime);
        m_fuel -= burn;
        // With consumption on, starting on an empty tank ends here at the next update.
        if (m_fuel <= 0.0f) {
            // An empty tank: the engine dies.
            m_fuel = std::max(m_fuel, 0.0f);
            killEngine();
        }
    }
}

void VehicleController::fixedUpdate() {
    physics::VehicleBody* body = liveBody();
    if (!body) return;
    // Without control it coasts: no pedal, no steering.
    VehicleInput applied;
    // The stored input is kept, so when control returns it applies again until setInput replaces
    // it.
    if (!canControl) {
        m_appliedSteer = 0.0f;
    } else {
        applied = m_input;
        // Each step continues from the previous step's result. With the default response, a key
        // held for 0.15 s is halfway up the 0.3 s ramp, and the soft start makes that 0.5 cubed =
        // 0.125 of full lock.
        m_appliedSteer = steeringResponse.step(m_appliedSteer, m_input.steer, m_steerKind,
                                               static_cast<float>(time().fixedDeltaTime));
        applied.steer = m_appliedSteer;
    }
    // A recording notes what the body gets; a replay gives it what was noted.
    StepControls controls{applied, engineRunning()};
    if (StepTap* tap = engine().service<StepTap>()) {
        VehicleRegistry* registry = VehicleRegistry::of(engine());
        if (registry && registry->playerVehicle() == this) tap->onStep(*this, controls);
    }
    // Taken from controls, not applied, so that changes made by the tap reach the body.
    // appliedSteer() still reports the value from before the tap.
    body->setInput(controls.input);
    body->setEngineRunning(controls.engineRunning);
}

}  // namespace rl::vehicle
