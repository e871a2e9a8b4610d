#include "vehicle_test_scene.h"

#include "platform/engine/media/camera.h"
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

}  // namespace
}  // namespace rl::vehicle::test

namespace rl::vehicle::test {
namespace {

// At speed the camera sits further back and sees wider; stopped, it is back where it started.
TEST_F(FollowCameraTest, PullsBackAndWidensWithSpeed) {
    auto& lens = cam().addComponent<Camera>();
    lens.fieldOfView = 60.0f;
    frames(1);
    const float fovAtRest = lens.fieldOfView;
    drive(6.0);
    ASSERT_GT(vehicle->speed(), 15.0f);
    // Held at speed long enough for the camera to settle into its place.
    VehicleInput cruise;
    cruise.throttle = 0.4f;
    vehicle->setInput(cruise);
    seconds(4.0);
    EXPECT_GT(lens.fieldOfView, fovAtRest + 2.0f);
    EXPECT_GT(behind(), camera->distance * 1.05f);
    VehicleInput stop;
    stop.handbrake = true;
    vehicle->setInput(stop);
    seconds(8.0);
    EXPECT_NEAR(lens.fieldOfView, fovAtRest, 0.5f);
    EXPECT_NEAR(behind(), camera->distance, 0.3f);
}

// A wall between the vehicle and where the camera wants to be: the camera comes in front of it.
TEST_F(FollowCameraTest, NeverSitsBehindAWallOrInsideTheGround) {
    // A wall 4 m behind the vehicle, taller than the camera's place.
    GameObject& wall = engine.createObject("Wall");
    wall.setPosition(car().position() - car().forward() * 4.0f);
    wall.setRotation(car().rotation());
    wall.addComponent<physics::ShapeCollider>(physics::Shape::box({10.0f, 10.0f, 0.5f}));
    seconds(2.0);
    EXPECT_LT(behind(), 3.6f) << "in front of the wall, on the vehicle's side";
    EXPECT_GT(behind(), 0.5f);
    // Raised ground under its place: it stays above it.
    EXPECT_GT(cam().position().y, 0.3f);
}

TEST_F(FollowCameraTest, RidesOnTheBonnetOnlyWhereTheSceneAllowsIt) {
    CameraSettings::bonnetView = true;
    seconds(0.5);
    EXPECT_NEAR(behind(), camera->distance, 0.3f) << "not allowed here: still behind";
    camera->allowBonnetView = true;
    frames(1);
    EXPECT_LT(behind(), 0.0f) << "in front of the centre, on the bonnet";
    EXPECT_GT(glm::dot(cam().forward(), car().forward()), 0.99f) << "looking where the vehicle goes";
    CameraSettings::bonnetView = false;
    frames(2);
    EXPECT_NEAR(behind(), camera->distance, 0.05f) << "back behind at once";
    CameraSettings::reset();
}

}  // namespace
}  // namespace rl::vehicle::test
