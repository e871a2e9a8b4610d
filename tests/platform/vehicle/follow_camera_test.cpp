#include "vehicle_test_scene.h"

#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/follow_camera.h"

namespace rl::vehicle::test {
namespace {

class FollowCameraTest : public VehicleScene {
protected:
    FollowCameraTest() {
        GameObject& o = engine.createObject("Camera");
        o.setPosition({100.0f, 50.0f, 100.0f});
        camera = &o.addComponent<FollowCamera>();
        frames(1);
    }
    GameObject& cam() { return camera->gameObject(); }
    // Metres behind the vehicle along its heading, and above it.
    float behind() const {
        return glm::dot(vehicle->gameObject().position() - camera->gameObject().position(),
                        vehicle->gameObject().forward());
    }
    float above() const { return camera->gameObject().position().y - vehicle->gameObject().position().y; }

    FollowCamera* camera = nullptr;
};

TEST_F(FollowCameraTest, RegistersItselfAndStartsBehindAndAboveTheVehicle) {
    EXPECT_EQ(registry.playerCamera(), &cam());
    EXPECT_TRUE(camera->hasTarget());
    EXPECT_NEAR(behind(), camera->distance, 0.05f);
    EXPECT_NEAR(above(), camera->height, 0.05f);
    // It looks towards the vehicle.
    const Vec3 toCar = glm::normalize(car().position() - cam().position());
    EXPECT_GT(glm::dot(cam().forward(), toCar), 0.9f);
}

TEST_F(FollowCameraTest, FollowsSmoothlyAndCatchesUp) {
    drive(3.0);
    // Lagging while the vehicle speeds away...
    EXPECT_GT(behind(), camera->distance + 0.5f);
    // ...and back in place once it stops.
    VehicleInput stop;
    stop.handbrake = true;
    vehicle->setInput(stop);
    seconds(6.0);
    ASSERT_LT(std::abs(vehicle->speed()), 0.1f);
    EXPECT_NEAR(behind(), camera->distance, 0.3f);
    EXPECT_NEAR(above(), camera->height, 0.3f);
}

// The same gap is closed over the same time at any frame rate.
TEST_F(FollowCameraTest, FollowRateIsTheSameAtAnyFrameRate) {
    std::vector<float> gaps;
    for (int fps : {30, 120}) {
        vehicle->teleport({0.0f, 1.0f, 0.0f}, identityRotation());
        camera->snap();
        vehicle->teleport({0.0f, 1.0f, 20.0f}, identityRotation());  // a sudden jump ahead
        for (int i = 0; i < fps / 2; ++i) engine.runFrame(1.0 / fps);
        gaps.push_back(behind());
    }
    EXPECT_NEAR(gaps[0], gaps[1], 0.05f);
    EXPECT_GT(gaps[0], camera->distance + 1.0f) << "half a second in it is still closing the gap";
}

TEST_F(FollowCameraTest, DroppedTargetLeavesItWhereItIsUntilAVehicleIsRegistered) {
    camera->dropTarget();
    EXPECT_FALSE(camera->hasTarget());
    const Vec3 left = cam().position();
    drive(2.0);
    EXPECT_EQ(cam().position(), left);
    registry.registerPlayerVehicle(vehicle);  // a respawn registers it again
    frames(1);
    EXPECT_TRUE(camera->hasTarget());
    EXPECT_NEAR(behind(), camera->distance, 0.3f) << "it jumps behind the (moving) vehicle";
}

TEST_F(FollowCameraTest, SwitchedOffItStaysPut) {
    camera->setEnabled(false);
    const Vec3 left = cam().position();
    drive(2.0);
    EXPECT_EQ(cam().position(), left);
}

using DashboardTest = VehicleScene;

TEST_F(DashboardTest, GaugeFollowsThePlayerVehiclesTankWhileItsObjectIsShown) {
    GameObject& hud = engine.createObject("Hud");
    GameObject& gauge = engine.createObject("Gauge", &hud);
    auto& dashboard = gauge.addComponent<Dashboard>();
    dashboard.fuelGauge = &gauge;
    vehicle->setFuel(42.5f);
    frames(1);
    EXPECT_FLOAT_EQ(dashboard.fuelShown, 42.5f);
    EXPECT_FLOAT_EQ(dashboard.capacityShown, 100.0f);
    EXPECT_TRUE(dashboard.fuelGaugeShown());
    hud.setActive(false);
    EXPECT_FALSE(dashboard.fuelGaugeShown());
}

} // namespace
} // namespace rl::vehicle::test
