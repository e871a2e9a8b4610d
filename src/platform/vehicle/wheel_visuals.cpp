/*
 * After each physics step, copies the wheel poses of the vehicle's body onto the drawn wheels,
 * then works out smoke, dust and skid marks for the two rear tyres. awake() subscribes
 * placeWheels() to the physics steps and onDestroy() ends that subscription. The smoothed slip is
 * carried from step to step; together with speed and ground it passes through the two rate
 * functions to set the particle effects.
 */
#include "platform/vehicle/wheel_visuals.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/vehicle_body.h"
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>

namespace rl::vehicle {

const ClassInfo& WheelVisuals::classInfo() {
    using W = WheelVisuals;
    static const ClassInfo info = ClassBuilder<W>("WheelVisuals", &Behaviour::classInfo())
                                      .field("wheels", &W::wheels)
                                      .field("smoke", &W::smoke)
                                      .field("slipThreshold", &W::slipThreshold)
                                      .field("fullSmokeRate", &W::fullSmokeRate)
                                      .field("dust", &W::dust)
                                      .field("looseGround", &W::looseGround)
                                      .field("fullDustRate", &W::fullDustRate)
                                      .build();
    return info;
}

float WheelVisuals::smokeRateFor(float slip) const {
    // Written as a negated comparison so that a NaN slip also gives no smoke.
    if (!(slip > slipThreshold)) return 0.0f;
    // Slip above 1 counts as 1, and the floor on the divisor avoids dividing by zero when
    // slipThreshold is 1.
    const float share = (std::min(slip, 1.0f) - slipThreshold) / std::max(1.0f - slipThreshold, 1e-3f);
    // Smoke starts at a quarter of the full rate rather than fading in from nothing. With the
    // defaults, slip 0.56 gives share 0.5 and 70 * 0.625 = 43.75 particles per second.
    return fullSmokeRate * (0.25f + 0.75f * share);
}

float WheelVisuals::dustRateFor(float speed, bool loose) const {
    // Zero up to 1.5 m/s and full from 12 m/s, the same in reverse. At 6.75 m/s pace is 0.5, so
    // the default rate gives 22.5 on loose ground and 2.25 elsewhere.
    const float pace = std::clamp((std::abs(speed) - 1.5f) / 10.5f, 0.0f, 1.0f);
    return fullDustRate * pace * (loose ? 1.0f : 0.1f);
}

void WheelVisuals::awake() {
    physics::PhysicsSystem* system = physics::PhysicsSystem::of(engine());
    if (!system) return;
    // The callback captures a handle instead of this, so a step that runs after the component is
    // gone does nothing.
    Handle<WheelVisuals> self(this);
    m_listener = system->addStepListener([self] {
        if (WheelVisuals* w = self.get()) w->placeWheels();
    });
    // Until the first step: the smoke waits for a slip.
    for (const auto* list : {&smoke, &dust})
        for (const Handle<ParticleEffect>& fx : *list)
            if (ParticleEffect* e = fx.get()) e->emitting = false;
}

void WheelVisuals::onDestroy() {
    // A zero m_listener means awake() found no physics system, so there is nothing to remove.
    if (physics::PhysicsSystem* system = physics::PhysicsSystem::of(engine()); system && m_listener)
        system->removeStepListener(m_listener);
    m_listener = 0;
}

void WheelVisuals::placeWheels() {
    GameObject& vehicle = gameObject();
    if (!vehicle.activeInHierarchy()) return;
    const VehicleController* controller = vehicle.getComponent<VehicleController>();
    const physics::VehicleBody* body = controller ? controller->body() : nullptr;
    if (!body) return;
    // In the chassis' own frame, which the object carries after the step.
    const physics::Pose chassis = body->pose();
    // Wheel poses come in world space but the drawn wheels are children of the vehicle, so the
    // chassis' position and rotation are taken out before they are set as local values.
    const Quat toLocal = glm::inverse(chassis.rotation);
    // A short wheels list places just the wheels it has, and entries beyond the physics' count are
    // ignored.
    const int count = std::min(static_cast<int>(wheels.size()), physics::VehicleBody::wheelCount);
    for (int i = 0; i < count; ++i) {
        GameObject* wheel = wheels[static_cast<std::size_t>(i)].get();
        if (!wheel) continue;
        const physics::Pose pose = body->wheelPose(i);
        wheel->setLocalPosition(toLocal * (pose.position - chassis.position));
        wheel->setLocalRotation(glm::normalize(toLocal * pose.rotation));
    }
    const float radius = body->tuning().wheelRadius;
    const float halfWidth = body->tuning().wheelWidth * 0.5f;
    const physics::PhysicsSystem* system = physics::PhysicsSystem::of(engine());
    const float speed = body->speed();
    for (std::size_t s = 0; s < m_slip.size(); ++s) {
        // Slot 0 is wheel 2, rear left, and slot 1 is wheel 3, rear right; smoke, dust, m_slip and
        // m_marks all share this slot order.
        const int wheel = 2 + static_cast<int>(s);
        const physics::Pose pose = body->wheelPose(wheel);
        // At the tyre's foot, wherever the suspension has it.
        const Vec3 foot = pose.position - chassis.rotation * Vec3(0.0f, radius * 0.85f, 0.0f);
        const bool grounded = body->wheelInContact(wheel);
        const GameObject* ground = system && grounded ? system->objectOf(body->wheelGround(wheel)) : nullptr;
        const bool loose = ground && ground->name() == looseGround;
        // Closes 35% of the gap each step: a steady slip of 1 reads 0.35, then 0.58, then 0.73.
        // The smoothing therefore depends on the number of steps, not on time.
        m_slip[s] += (body->wheelSlip(wheel) - m_slip[s]) * 0.35f;
        if (s < smoke.size())
            if (ParticleEffect* fx = smoke[s].get()) {
                const float rate = smokeRateFor(m_slip[s]);
                fx->emitting = rate > 0.0f;
                // At zero the effect is only switched off and keeps its last rate.
                if (rate > 0.0f) fx->rate = rate;
                fx->gameObject().setPosition(foot);
            }
        if (s < dust.size())
            if (ParticleEffect* fx = dust[s].get()) {
                // A tyre in the air throws no dust. On loose ground a slipping tyre adds half its
                // smoke rate: with the defaults, 12 m/s at slip 1 gives 45 + 35 = 80.
                const float rate =
                    grounded ? dustRateFor(speed, loose) + (loose ? smokeRateFor(m_slip[s]) * 0.5f : 0.0f)
                             : 0.0f;
                fx->emitting = rate > 0.0f;
                if (rate > 0.0f) fx->rate = rate;
                fx->gameObject().setPosition(foot - chassis.rotation * Vec3(0.0f, 0.0f, radius * 0.5f));
            }
        TyreMark& mark = m_marks[s];
        // Two hundredths short of the full radius, which keeps the mark slightly above the tyre's
        // lowest point.
        mark.foot = pose.position - chassis.rotation * Vec3(0.0f, radius - 0.02f, 0.0f);
        mark.across = pose.rotation * Vec3(halfWidth, 0.0f, 0.0f);
        // Marks need half as much slip again as smoke, 0.18 against 0.12 by default, so a light
        // slip smokes without marking.
        mark.marking = grounded && !loose && m_slip[s] > slipThreshold * 1.5f;
    }
}

}  // namespace rl::vehicle
