#include "platform/vehicle/proving_ground.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/physics/scene/shape_collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace rl::vehicle {
namespace {

constexpr double kFrame = 1.0 / 50.0;  // one physics step a frame
constexpr float kKmh = 3.6f;
constexpr float kSixtyKmh = 60.0f / kKmh;
constexpr float kGravity = 9.81f;

// An engine with a ground box many kilometres wide and one vehicle standing on it facing +z.
class Ground {
public:
    explicit Ground(const physics::VehicleTuning& tuning) {
        // Flat ground as a triangle grid: one box this large trips the contact tests.
        GameObject& floor = m_engine.createObject("Ground");
        std::vector<Vec3> vertices;
        std::vector<std::uint32_t> indices;
        constexpr int cells = 40;
        constexpr float cell = 200.0f;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x)
                vertices.emplace_back((x - cells / 2) * cell, 0.0f, (z - cells / 2) * cell);
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                const auto a = static_cast<std::uint32_t>(z * (cells + 1) + x);
                const auto b = a + 1, c = a + cells + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        floor.addComponent<physics::ShapeCollider>(physics::Shape::triangleMesh(vertices, indices));
        GameObject& o = m_engine.createObject("Vehicle");
        o.setActive(false);
        o.setPosition(
            {0.0f, tuning.wheelRadius + tuning.suspensionRestLength + tuning.chassisHalfExtents.y, -3500.0f});
        o.addComponent<physics::RigidBody>().mass = tuning.mass;
        m_vehicle = &o.addComponent<VehicleController>();
        m_vehicle->tuning = tuning;
        o.setActive(true);
        m_vehicle->startEngineInstant();
        run(1.0, [](VehicleInput&) {});  // settled on its wheels
    }
    ~Ground() { m_engine.shutdown(); }
    Ground(const Ground&) = delete;
    Ground& operator=(const Ground&) = delete;

    // Steps for up to `seconds`, asking `drive` for the input of each step; stops early when it
    // returns false.
    void run(double seconds, const std::function<void(VehicleInput&)>& drive) {
        runUntil(seconds, [&](VehicleInput& in) {
            drive(in);
            return true;
        });
    }
    double runUntil(double seconds, const std::function<bool(VehicleInput&)>& drive) {
        const int steps = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < steps; ++i) {
            VehicleInput in;
            if (!drive(in)) return i * kFrame;
            m_vehicle->setInput(in, SteerKind::Analog);
            m_engine.runFrame(kFrame);
        }
        return seconds;
    }
    VehicleController& vehicle() { return *m_vehicle; }
    Vec3 position() const { return m_vehicle->gameObject().position(); }
    Vec3 forward() const { return m_vehicle->gameObject().rotation() * Vec3(0.0f, 0.0f, 1.0f); }

private:
    Engine m_engine;
    physics::PhysicsSystem m_physics{m_engine};
    VehicleRegistry m_registry{m_engine};
    VehicleController* m_vehicle = nullptr;
};

float zeroTo60(const physics::VehicleTuning& tuning) {
    Ground g(tuning);
    return static_cast<float>(g.runUntil(30.0, [&](VehicleInput& in) {
        in.throttle = 1.0f;
        return g.vehicle().speed() < kSixtyKmh;
    }));
}

float topSpeed(const physics::VehicleTuning& tuning) {
    Ground g(tuning);
    float best = 0.0f;
    g.run(70.0, [&](VehicleInput& in) {
        in.throttle = 1.0f;
        best = std::max(best, g.vehicle().speed());
    });
    return best * kKmh;
}

float brakingDistance(const physics::VehicleTuning& tuning) {
    Ground g(tuning);
    g.runUntil(30.0, [&](VehicleInput& in) {
        in.throttle = 1.0f;
        return g.vehicle().speed() < kSixtyKmh;
    });
    const Vec3 from = g.position();
    g.runUntil(20.0, [&](VehicleInput& in) {
        in.brake = 1.0f;
        return g.vehicle().speed() > 0.05f;
    });
    const Vec3 d = g.position() - from;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

// Round a 30 m circle, speeding up slowly; the steering keeps the line. The grip is the pull of
// the fastest lap segment on which the line held within a metre.
float circleGrip(const physics::VehicleTuning& tuning) {
    constexpr float radius = 30.0f;
    Ground g(tuning);
    // The circle's centre lies to the vehicle's right; it enters the circle tangentially.
    const Vec3 start = g.position();
    const Vec3 centre = start + Vec3(-radius, 0.0f, 0.0f);
    float targetSpeed = 5.0f, best = 0.0f;
    double heldSeconds = 0.0;
    g.run(150.0, [&](VehicleInput& in) {
        const Vec3 p = g.position();
        const Vec3 out(p.x - centre.x, 0.0f, p.z - centre.z);
        const float r = std::sqrt(out.x * out.x + out.z * out.z);
        const Vec3 radial = r > 0.0f ? out / r : Vec3(1.0f, 0.0f, 0.0f);
        // Clockwise seen from above (+x is the vehicle's left): the direction of travel.
        const Vec3 tangent(-radial.z, 0.0f, radial.x);
        const Vec3 f = g.forward();
        // Positive while the nose points out of the circle.
        const float headingError = std::atan2(f.x * tangent.z - f.z * tangent.x, glm::dot(f, tangent));
        const float radiusError = r - radius;
        // Positive steer turns right, towards the centre.
        const float feedForward =
            std::atan(tuning.chassisHalfExtents.z * 2.0f / radius) / tuning.maxSteerAngle;
        in.steer = std::clamp(feedForward + 0.25f * radiusError + 1.5f * headingError, -1.0f, 1.0f);
        const float v = g.vehicle().speed();
        in.throttle = std::clamp((targetSpeed - v) * 0.5f, 0.0f, 1.0f);
        in.brake = v > targetSpeed + 1.0f ? 0.3f : 0.0f;
        targetSpeed += 0.15f * static_cast<float>(kFrame);
        if (std::fabs(radiusError) < 1.0f && std::fabs(v - targetSpeed) < 1.0f) {
            heldSeconds += kFrame;
            if (heldSeconds > 1.0) best = std::max(best, v * v / radius / kGravity);
        } else {
            heldSeconds = 0.0;
        }
    });
    return best;
}

}  // namespace

DrivingFigures measureDrivingFigures(const physics::VehicleTuning& tuning) {
    DrivingFigures f;
    f.zeroTo60Seconds = zeroTo60(tuning);
    f.topSpeedKmh = topSpeed(tuning);
    f.brakingMetres = brakingDistance(tuning);
    f.circleGripG = circleGrip(tuning);
    return f;
}

}  // namespace rl::vehicle
