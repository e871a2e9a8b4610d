// The level's vehicles as the level scene builds them, on flat ground: the drawn wheels sit where the
// physics has its wheels, at rest and while driving, steering and sliding, and the tyre smoke opens
// only while a rear tyre slips.

#include "content/scenes/gameplay_vehicles.h"
#include "content/vehicles/vehicle_catalogue.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/shape_collider.h"
#include "platform/physics/vehicle_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "platform/vehicle/wheel_visuals.h"

#include <gtest/gtest.h>

#include <string>

namespace rl::content {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kCentimetre = 0.01f;

class LevelVehicle : public ::testing::TestWithParam<int> {
protected:
    LevelVehicle() {
        GameObject& floor = engine.createObject("Road");
        ground = &floor;
        floor.setPosition({0.0f, -1.0f, 0.0f});
        floor.addComponent<physics::ShapeCollider>(physics::Shape::box({800.0f, 1.0f, 800.0f}));
        car = &buildLevelVehicle(engine, GetParam(), Prefab{});
        car->setPosition({0.0f, 1.2f, 0.0f});
        car->setActive(true);
        controller = car->getComponent<vehicle::VehicleController>();
        visuals = car->getComponent<vehicle::WheelVisuals>();
        // Until its first physics step the vehicle has only its built pose.
        for (int f = 0; f < 3; ++f) engine.runFrame(kFrame);
    }
    ~LevelVehicle() override { engine.shutdown(); }

    GameObject& wheel(int i) { return *car->child(static_cast<std::size_t>(i) + 1); }
    const physics::VehicleBody& body() { return *controller->body(); }

    // Every frame, each drawn wheel against the physics' wheel of the same step.
    void framesChecked(int n, const physics::VehicleInput& input) {
        controller->setInput(input);
        for (int f = 0; f < n; ++f) {
            engine.runFrame(kFrame);
            for (int w = 0; w < 4; ++w) {
                const Vec3 drawn = visuals->wheels[static_cast<std::size_t>(w)]->position();
                const Vec3 physical = body().wheelPose(w).position;
                ASSERT_LT(glm::length(drawn - physical), kCentimetre) << "wheel " << w << " frame " << f;
            }
        }
    }

    bool smokeOn() {
        bool on = false;
        for (const Handle<ParticleEffect>& fx : visuals->smoke) on = on || fx->emitting;
        return on;
    }

    Engine engine{7};
    physics::PhysicsSystem physics{engine};
    vehicle::VehicleRegistry registry{engine};
    GameObject* ground = nullptr;
    GameObject* car = nullptr;
    vehicle::VehicleController* controller = nullptr;
    vehicle::WheelVisuals* visuals = nullptr;
};

TEST_P(LevelVehicle, DrawnWheelsFollowThePhysicsAtRestDrivingSteeringAndSliding) {
    ASSERT_NE(visuals, nullptr);
    ASSERT_EQ(visuals->wheels.size(), 4u);
    ASSERT_EQ(visuals->smoke.size(), 2u);
    const physics::VehicleTuning tuning = vehicleTuning(GetParam());
    // Built where the vehicle settles, so the showroom (which has no physics) draws them there too.
    framesChecked(120, {});
    for (int w = 0; w < 4; ++w) {
        const Vec3 built = physics::wheelAtRest(tuning, w);
        EXPECT_LT(glm::length(visuals->wheels[static_cast<std::size_t>(w)]->localPosition() - built),
                  kCentimetre)
            << "wheel " << w;
    }
    EXPECT_FALSE(smokeOn()) << "standing still";

    controller->canControl = true;
    controller->startEngineInstant();
    framesChecked(90, {.throttle = 1.0f});
    framesChecked(30, {.throttle = 1.0f, .steer = 1.0f});
    // The front wheels turn with the steering, the rear ones do not.
    const Vec3 frontAxle = visuals->wheels[0]->localRotation() * Vec3(1, 0, 0);
    const Vec3 rearAxle = visuals->wheels[2]->localRotation() * Vec3(1, 0, 0);
    EXPECT_GT(std::abs(frontAxle.z), 0.1f);
    EXPECT_LT(std::abs(rearAxle.z), 0.02f);
    framesChecked(60, {.steer = -1.0f, .handbrake = true});
}

TEST_P(LevelVehicle, TyreSmokeOpensOnlyWhileARearTyreSlips) {
    controller->canControl = true;
    controller->startEngineInstant();
    // A gentle straight run: the tyres grip, no smoke.
    bool smokedCruising = false;
    for (int f = 0; f < 240; ++f) {
        controller->setInput({.throttle = 0.35f});
        engine.runFrame(kFrame);
        smokedCruising = smokedCruising || smokeOn();
    }
    EXPECT_FALSE(smokedCruising);
    // A handbrake turn slides the rear: smoke, as thick as the slip says.
    bool smoked = false;
    for (int f = 0; f < 60; ++f) {
        controller->setInput({.throttle = 0.6f, .steer = 1.0f, .handbrake = f > 20});
        engine.runFrame(kFrame);
        if (smokeOn()) {
            smoked = true;
            const float slip = std::max(body().wheelSlip(2), body().wheelSlip(3));
            EXPECT_GT(slip, 0.0f) << "frame " << f;
        }
    }
    EXPECT_TRUE(smoked);
    // Let go and rolling straight again: the smoke stops within a quarter second.
    for (int f = 0; f < 60; ++f) {
        controller->setInput({});
        engine.runFrame(kFrame);
        if (f >= 15) {
            EXPECT_FALSE(smokeOn()) << "frame " << f;
        }
    }
}

TEST_P(LevelVehicle, DirtThrowsDustTheRoadBarelyAndOnlyTheRoadTakesSkidMarks) {
    controller->canControl = true;
    controller->startEngineInstant();
    struct Case {
        const char* ground;
        bool loose;
    };
    for (const Case c : {Case{"Road", false}, Case{"Terrain", true}}) {
        SCOPED_TRACE(c.ground);
        ground->setName(c.ground);
        float dust = 0.0f;
        bool marked = false;
        for (int f = 0; f < 150; ++f) {
            controller->setInput({.throttle = 0.6f, .steer = f > 90 ? 1.0f : 0.0f, .handbrake = f > 100});
            engine.runFrame(kFrame);
            for (const Handle<ParticleEffect>& fx : visuals->dust)
                if (fx->emitting) dust = std::max(dust, fx->rate);
            for (const auto& mark : visuals->marks()) marked = marked || mark.marking;
        }
        EXPECT_GT(dust, 0.0f);
        if (c.loose) {
            EXPECT_GT(dust, 0.5f * visuals->fullDustRate);
        } else {
            EXPECT_LE(dust, 0.1f * visuals->fullDustRate);
        }
        EXPECT_EQ(marked, !c.loose);
        controller->setInput({.brake = 1.0f});
        for (int f = 0; f < 240; ++f) engine.runFrame(kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, LevelVehicle, ::testing::Range(0, kVehicleCount));

TEST(TyreSmoke, RateIsZeroUpToTheSlipThresholdAndGrowsWithTheSlip) {
    vehicle::WheelVisuals w;
    EXPECT_EQ(w.smokeRateFor(0.0f), 0.0f);
    EXPECT_EQ(w.smokeRateFor(w.slipThreshold), 0.0f);
    const float small = w.smokeRateFor(w.slipThreshold + 0.05f), large = w.smokeRateFor(0.9f);
    EXPECT_GT(small, 0.0f);
    EXPECT_GT(large, small);
    EXPECT_EQ(w.smokeRateFor(5.0f), w.fullSmokeRate);
}

}  // namespace
}  // namespace rl::content
