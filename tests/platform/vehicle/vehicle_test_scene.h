#pragma once
// A small hand-built scene for the vehicle package: an engine with its physics system and vehicle
// registry, a flat ground box (top at y = 0) and one vehicle standing on it facing +z.

#include "content/vehicles/vehicle_catalogue.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/button.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/physics/scene/shape_collider.h"
#include "platform/physics/vehicle_body.h"
#include "platform/vehicle/touch_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rl::vehicle::test {

// On the vehicle: the names of the volumes it entered, in order.
class EntryLog : public Behaviour {
public:
    static const ClassInfo& classInfo() {
        static const ClassInfo info = ClassBuilder<EntryLog>("EntryLog", &Behaviour::classInfo()).build();
        return info;
    }
    const ClassInfo& type() const override { return classInfo(); }
    std::vector<std::string> entered;

protected:
    void onTriggerEnter(Collider& volume) override { entered.push_back(volume.gameObject().name()); }
};

class VehicleScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    VehicleScene() {
        GameObject& floor = engine.createObject("Ground");
        floor.setPosition({0.0f, -1.0f, 0.0f});
        ground = &floor.addComponent<physics::ShapeCollider>(physics::Shape::box({500.0f, 1.0f, 500.0f}));
        vehicle = &makeVehicle("Jeep", {0.0f, 1.2f, 0.0f});
        ControlSettings::reset();
        seconds(1.0);  // settled on its wheels
    }
    ~VehicleScene() override {
        engine.shutdown();
        ControlSettings::reset();
    }

    // Built hidden and shown, as the level's vehicles are, so its settings are in place when it wakes.
    VehicleController& makeVehicle(const std::string& name, const Vec3& at) {
        GameObject& o = engine.createObject(name);
        o.setActive(false);
        o.setPosition(at);
        const physics::VehicleTuning tuning = content::vehicleTuning(2);
        o.addComponent<physics::RigidBody>().mass = tuning.mass;
        auto& v = o.addComponent<VehicleController>();
        v.tuning = tuning;
        v.vehicleIndex = 2;
        o.addComponent<EntryLog>();
        o.setActive(true);
        return v;
    }

    GameObject& volume(const std::string& name, const Vec3& at, const Vec3& half = {3.0f, 2.0f, 0.5f},
                       GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.setPosition(at);
        o.addComponent<physics::ShapeCollider>(physics::Shape::box(half), true);
        return o;
    }

    // On-screen controls on a HUD object, every control wired.
    TouchControls& addControls() {
        GameObject& hud = engine.createObject("Hud");
        auto& controls = hud.addComponent<TouchControls>();
        auto button = [&](const char* name) -> Handle<Button> {
            return &engine.createObject(name, &hud).addComponent<Button>();
        };
        controls.gasButton = button("Gas");
        controls.brakeButton = button("Brake");
        controls.leftButton = button("Left");
        controls.rightButton = button("Right");
        controls.handbrakeButton = button("Handbrake");
        controls.NOSButton = button("NOS");
        controls.NOSButtonSteeringWheel = button("NOSWheel");
        controls.steeringWheel = &engine.createObject("Wheel", &hud).addComponent<SteeringWheelControl>();
        controls.joystick = &engine.createObject("Stick", &hud).addComponent<JoystickControl>();
        return controls;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

    // Full throttle straight ahead, engine running, for a while.
    void drive(double s, float throttle = 1.0f) {
        vehicle->canControl = true;
        vehicle->startEngineInstant();
        VehicleInput input;
        input.throttle = throttle;
        vehicle->setInput(input);
        seconds(s);
    }

    GameObject& car() { return vehicle->gameObject(); }
    std::vector<std::string>& entered() { return car().getComponent<EntryLog>()->entered; }

    Engine engine;
    physics::PhysicsSystem physics{engine};
    VehicleRegistry registry{engine};
    physics::ShapeCollider* ground = nullptr;
    VehicleController* vehicle = nullptr;
};

}  // namespace rl::vehicle::test
