/*
 * Puts a drivable vehicle into the physics world as a dynamic box chassis plus a Bullet raycast
 * vehicle that is registered as a world action. The constructor creates the body, then the ground
 * raycaster, then the vehicle and its wheels; the destructor takes the action and the body out
 * again. Driver input and the engine flag are stored in the vehicle object, and contacts and slip
 * are read back from it. Calls on a moved-from vehicle throw std::logic_error, as do those that
 * reach through liveWorld once the world is gone.
 */
#include "platform/physics/vehicle_body.h"

#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/raycast_vehicle.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace rl::physics {

using internal::toBt;

// The world is held weakly, so a vehicle does not keep it alive. The vehicle is built on a
// reference to the raycaster and is declared after it, so it is destroyed first; keep that order.
struct VehicleBody::State {
    std::weak_ptr<PhysicsWorld::Impl> world;
    BodyId id;
    std::unique_ptr<internal::SolidGroundRaycaster> raycaster;
    std::unique_ptr<internal::RaycastVehicle> vehicle;

    PhysicsWorld::Impl& liveWorld() const {
        auto impl = world.lock();
        if (!impl) throw std::logic_error("physics: the vehicle's world no longer exists");
        return *impl;  // the PhysicsWorld keeps it alive for the rest of the call
    }
};

namespace {

// Throws on zero, negative, infinite or NaN values in the listed fields. The centre of mass height
// need only be finite, as it may lie at or below the origin.
void checkTuning(const VehicleTuning& t) {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!positive(t.chassisHalfExtents.x) || !positive(t.chassisHalfExtents.y) ||
        !positive(t.chassisHalfExtents.z) || !positive(t.mass) || !positive(t.wheelRadius) ||
        !positive(t.wheelWidth) || !positive(t.suspensionRestLength) || !positive(t.suspensionStiffness) ||
        !positive(t.frictionSlip) || !positive(t.topSpeed) || !positive(t.reverseTopSpeed) ||
        !std::isfinite(t.centreOfMassHeight))
        throw std::invalid_argument(
            "physics: a vehicle tuning needs positive sizes, mass, springs, grip and speeds");
}

VehicleBody::State& checked(const std::unique_ptr<VehicleBody::State>& state) {
    if (!state) throw std::logic_error("physics: this vehicle was moved away");
    return *state;
}

}  // namespace

VehicleBody::VehicleBody(PhysicsWorld& world, const VehicleTuning& tuning, const Pose& pose,
                         uint64_t userData)
    : m_state(std::make_unique<State>()) {
    // Runs before the world is touched, so a refused tuning leaves no body behind.
    checkTuning(tuning);
    PhysicsWorld::Impl& impl = *world.m_impl;
    m_state->world = world.m_impl;

    const glm::vec3 centreOfMass(0.0f, tuning.centreOfMassHeight, 0.0f);
    m_state->id = impl.add(BodyKind::Dynamic, Shape::box(tuning.chassisHalfExtents), pose, tuning.mass,
                           userData, centreOfMass);
    internal::BodyRecord& record = impl.get(m_state->id);
    record.ownedByVehicle = true;
    world.setCanEnterTriggers(m_state->id, true);
    btRigidBody& chassis = *record.body;
    // A parked vehicle must still feel its wheels: never let it sleep.
    chassis.forceActivationState(DISABLE_DEACTIVATION);
    // Bullet takes the linear damping first and the angular second; only the linear one comes from
    // the tuning.
    chassis.setDamping(std::clamp(tuning.linearDamping, 0.0f, 1.0f), 0.2f);

    btRaycastVehicle::btVehicleTuning wheelTuning;
    wheelTuning.m_suspensionStiffness = tuning.suspensionStiffness;
    wheelTuning.m_suspensionCompression = tuning.suspensionCompression;
    wheelTuning.m_suspensionDamping = tuning.suspensionDamping;
    // The rest length is in metres and this field in centimetres, so the factor 90 allows travel
    // of nine tenths of the rest length: 0.4 m gives 36 cm.
    wheelTuning.m_maxSuspensionTravelCm = 90.0f * tuning.suspensionRestLength;
    wheelTuning.m_frictionSlip = tuning.frictionSlip;
    // Each wheel may push up to four times its share of the weight (landings), no more.
    wheelTuning.m_maxSuspensionForce = tuning.mass * 9.81f * 4.0f;

    m_state->raycaster =
        std::make_unique<internal::SolidGroundRaycaster>(impl.world, chassis, impl.griddedMeshes);
    m_state->vehicle =
        std::make_unique<internal::RaycastVehicle>(tuning, wheelTuning, chassis, *m_state->raycaster);

    // Mounts in the centre-of-mass frame.
    const btVector3 down(0.0f, -1.0f, 0.0f);
    const btVector3 axle(-1.0f, 0.0f, 0.0f);
    for (int i = 0; i < wheelCount; ++i) {
        // Subtracting the centre of mass moves the mount into the chassis body's own frame: a
        // mount at height 0.1 with the centre at -0.3 ends up at 0.4. Wheels 0 and 1 are flagged
        // as front wheels.
        const glm::vec3 mount = wheelMount(tuning, i) - centreOfMass;
        btWheelInfo& wheel = m_state->vehicle->addWheel(toBt(mount), down, axle, tuning.suspensionRestLength,
                                                        tuning.wheelRadius, wheelTuning, i < 2);
        // Roll influence is not part of Bullet's tuning struct, so it is set on the wheel once
        // that exists.
        wheel.m_rollInfluence = tuning.rollInfluence;
    }
    // The world keeps a plain pointer to the vehicle and calls it during each step, so the action
    // must be removed before the vehicle is destroyed.
    impl.world.addAction(m_state->vehicle.get());
    m_state->vehicle->resetWheels();
}

VehicleBody::~VehicleBody() {
    // A moved-from vehicle has no state and nothing to take out. If the world has gone first, the
    // lock fails and only the state itself is freed.
    if (!m_state) return;
    if (auto impl = m_state->world.lock()) {
        // The action goes first, so the world never holds a vehicle whose chassis has been
        // removed.
        impl->world.removeAction(m_state->vehicle.get());
        impl->remove(m_state->id);
    }
}

// The state lives on the heap, so the action pointer held by the world stays valid when the owner
// moves.
VehicleBody::VehicleBody(VehicleBody&&) noexcept = default;

VehicleBody& VehicleBody::operator=(VehicleBody&& other) noexcept {
    if (this != &other) {
        // Hands the old state to a temporary whose destructor takes the old vehicle out of the
        // world; plainly overwriting m_state would free it while still registered. The
        // self-assignment test keeps a vehicle from being thrown away this way.
        VehicleBody gone(std::move(*this));
        m_state = std::move(other.m_state);
    }
    return *this;
}

void VehicleBody::setInput(const VehicleInput& input) {
    VehicleInput& held = checked(m_state).vehicle->input;
    // Copies the whole input so that the handbrake comes along, then replaces the three analogue
    // values. A throttle of 1.4 becomes 1 and a steer of -3 becomes -1, but NaN and infinity
    // become 0, as clamping would let NaN through.
    held = input;
    held.throttle = std::isfinite(input.throttle) ? std::clamp(input.throttle, 0.0f, 1.0f) : 0.0f;
    held.brake = std::isfinite(input.brake) ? std::clamp(input.brake, 0.0f, 1.0f) : 0.0f;
    held.steer = std::isfinite(input.steer) ? std::clamp(input.steer, -1.0f, 1.0f) : 0.0f;
}

// Gives the values as setInput stored them, after clamping, by reference into the vehicle.
const VehicleInput& VehicleBody::input() const { return checked(m_state).vehicle->input; }

void VehicleBody::setEngineRunning(bool running) { checked(m_state).vehicle->engineRunning = running; }

bool VehicleBody::engineRunning() const { return checked(m_state).vehicle->engineRunning; }

float VehicleBody::speed() const {
    const State& state = checked(m_state);
    // Called only for its exception, so that the chassis is not read after its world has gone.
    state.liveWorld();
    return state.vehicle->forwardSpeed();
}

Pose VehicleBody::pose() const {
    const State& state = checked(m_state);
    return internal::toPose(state.liveWorld().get(state.id).frameTransform());
}

void VehicleBody::setPose(const Pose& pose) {
    State& state = checked(m_state);
    state.liveWorld().teleport(state.id, pose, true);
    // Must follow the teleport, so that the wheels are reset against the new chassis pose.
    state.vehicle->resetWheels();
}

Pose VehicleBody::wheelPose(int wheel) const {
    const State& state = checked(m_state);
    state.liveWorld();
    if (wheel < 0 || wheel >= wheelCount)
        throw std::out_of_range("physics: no wheel " + std::to_string(wheel));
    return internal::toPose(state.vehicle->wheelTransform(wheel));
}

bool VehicleBody::wheelInContact(int wheel) const {
    const State& state = checked(m_state);
    if (wheel < 0 || wheel >= wheelCount)
        throw std::out_of_range("physics: no wheel " + std::to_string(wheel));
    // Reads a flag stored in the vehicle, so unlike wheelPose it does not need the world to exist.
    return state.vehicle->contacts[static_cast<std::size_t>(wheel)];
}

// Estimates slip from 0 to 1 as the largest of several separate causes, not their sum, so two mild
// ones do not add up to a strong one. A wheel off the ground gives 0.
float VehicleBody::wheelSlip(int wheel) const {
    const State& state = checked(m_state);
    if (wheel < 0 || wheel >= wheelCount)
        throw std::out_of_range("physics: no wheel " + std::to_string(wheel));
    if (!state.vehicle->contacts[static_cast<std::size_t>(wheel)]) return 0.0f;
    const internal::RaycastVehicle& v = *state.vehicle;
    const btWheelInfo& info = v.getWheelInfo(wheel);
    // Bullet scales a sliding wheel's grip by how far its impulse went past the tyre's limit.
    float slip = 1.0f - info.m_skidInfo;
    // The tyre's foot sliding sideways: a drift, a slide.
    const btRigidBody& chassis = *v.getRigidBody();
    const btVector3 foot = info.m_raycastInfo.m_contactPointWS;
    // The velocity of the chassis at the contact point, including what its rotation adds there;
    // Bullet wants the point relative to the centre of mass.
    const btVector3 ground = chassis.getVelocityInLocalPoint(foot - chassis.getCenterOfMassPosition());
    const btVector3 axle = info.m_raycastInfo.m_wheelAxleWS.normalized();
    const float sideways = std::abs(ground.dot(axle));
    // What remains of the speed once the sideways part is taken out: 5 m/s with 3 sideways leaves
    // 4. The max keeps rounding from putting a negative number under the root.
    const float rolling = std::sqrt(std::max(ground.length2() - sideways * sideways, 0.0f));
    // Sideways motion up to 1 m/s counts as none, 3.5 gives 0.5, and 6 or more gives 1.
    slip = std::max(slip, std::clamp((sideways - 1.0f) / 5.0f, 0.0f, 1.0f));
    const VehicleInput& in = v.input;
    // Locked rear wheels dragged along, and brakes hard on at speed.
    if (in.handbrake && wheel >= 2) slip = std::max(slip, std::clamp((rolling - 1.0f) / 6.0f, 0.0f, 1.0f));
    // Full braking at 10 m/s gives 0.5. Nothing is added up to 4 m/s, and the cap of 0.8 is
    // reached at 13.6.
    slip = std::max(slip, in.brake * std::clamp((rolling - 4.0f) / 12.0f, 0.0f, 0.8f));
    // Wheel-spin: the pedal floored pulling away, the more the stronger the engine is for its grip.
    if (v.engineRunning && !in.handbrake && in.throttle > 0.7f) {
        // Engine force as a share of the vehicle's weight times its grip: 6000 N on 1000 kg with a
        // friction slip of 1.5 gives about 0.41, so full throttle at rest yields a slip of about
        // 0.82, fading to none at 6 m/s.
        const float pull = v.tuning.maxEngineForce / (v.tuning.mass * 9.81f * v.tuning.frictionSlip);
        const float floored = (in.throttle - 0.7f) / 0.3f;
        slip = std::max(slip, floored * pull * 2.0f * std::clamp(1.0f - rolling / 6.0f, 0.0f, 1.0f));
    }
    // Needed at the end because the wheel-spin term can exceed 1 with a strong engine.
    return std::clamp(slip, 0.0f, 1.0f);
}

BodyId VehicleBody::wheelGround(int wheel) const {
    const State& state = checked(m_state);
    if (wheel < 0 || wheel >= wheelCount)
        throw std::out_of_range("physics: no wheel " + std::to_string(wheel));
    if (!state.vehicle->contacts[static_cast<std::size_t>(wheel)]) return {};
    const int id = state.vehicle->groundIds[static_cast<std::size_t>(wheel)];
    // An id of zero or below names no body, so a wheel can be in contact and still give an empty
    // BodyId.
    return id > 0 ? BodyId{static_cast<uint32_t>(id)} : BodyId{};
}

int VehicleBody::wheelsInContact() const {
    const State& state = checked(m_state);
    return static_cast<int>(std::count(state.vehicle->contacts.begin(), state.vehicle->contacts.end(), true));
}

BodyId VehicleBody::bodyId() const { return checked(m_state).id; }

const VehicleTuning& VehicleBody::tuning() const { return checked(m_state).vehicle->tuning; }

void VehicleBody::setKinematic(bool kinematic) {
    State& state = checked(m_state);
    state.liveWorld().setKinematic(state.id, kinematic);
}

bool VehicleBody::isKinematic() const {
    const State& state = checked(m_state);
    return state.liveWorld().get(state.id).kinematic;
}

}  // namespace rl::physics
