// The dark patch under a vehicle: a level's vehicle standing on flat ground has one under its body
// on the ground, as dark as asked while its wheels touch; none once it is in the air or hidden. The
// patch's nine quads cover its rim and core with the fade's texture places.

#include "app/window/contact_shadow.h"
#include "app/window/mesh_factory.h"
#include "content/scenes/gameplay_vehicles.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/shape_collider.h"
#include "platform/physics/vehicle_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <gtest/gtest.h>

#include <map>

namespace rl::app {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ContactShadowOnGround : public ::testing::Test {
protected:
    ContactShadowOnGround() {
        GameObject& floor = engine.createObject("Road");
        floor.setPosition({0.0f, -1.0f, 0.0f});
        floor.addComponent<physics::ShapeCollider>(physics::Shape::box({800.0f, 1.0f, 800.0f}));
        car = &content::buildLevelVehicle(engine, 2, Prefab{});
        car->setPosition({3.0f, 1.0f, -4.0f});
        car->setActive(true);
        for (int f = 0; f < 90; ++f) engine.runFrame(kFrame);  // settled on its wheels
    }
    ~ContactShadowOnGround() override { engine.shutdown(); }

    std::vector<ContactShadow> shadows() {
        return contactShadows(engine, 0.6f, [this](const std::string& name) {
            auto [at, made] = bounds.try_emplace(name);
            if (made) at->second = buildNamedMesh(name).bounds;
            return at->second;
        });
    }

    Engine engine{7};
    physics::PhysicsSystem physics{engine};
    vehicle::VehicleRegistry registry{engine};
    GameObject* car = nullptr;
    std::map<std::string, Bounds> bounds;
};

TEST_F(ContactShadowOnGround, LiesUnderTheBodyOnTheGroundWhileTheWheelsTouch) {
    const physics::VehicleBody& body = *car->getComponent<vehicle::VehicleController>()->body();
    ASSERT_EQ(body.wheelsInContact(), 4);
    const std::vector<ContactShadow> all = shadows();
    ASSERT_EQ(all.size(), 1u);
    const ContactShadow& s = all.front();
    // The floor's top is at y 0: just above it, under the middle of the car.
    EXPECT_GT(s.centre.y, 0.0f);
    EXPECT_LT(s.centre.y, 0.12f);
    EXPECT_LT(glm::length(Vec2(s.centre.x - car->position().x, s.centre.z - car->position().z)), 0.4f);
    EXPECT_NEAR(s.darkness, 0.6f, 1e-6f);
    // Flat along the ground and turned with the car; its rim reaches past the wheels.
    EXPECT_NEAR(s.right.y, 0.0f, 0.02f);
    EXPECT_NEAR(s.forward.y, 0.0f, 0.02f);
    EXPECT_GT(glm::dot(s.forward, glm::normalize(car->forward())), 0.99f);
    for (int w = 0; w < physics::VehicleBody::wheelCount; ++w) {
        const Vec3 wheel = body.wheelPose(w).position - s.centre;
        EXPECT_LT(std::fabs(glm::dot(wheel, s.right)), s.half.x + s.soft) << "wheel " << w;
        EXPECT_LT(std::fabs(glm::dot(wheel, s.forward)), s.half.y + s.soft) << "wheel " << w;
    }
}

TEST_F(ContactShadowOnGround, GoesWhenTheVehicleLeavesTheGroundOrIsHidden) {
    car->setPosition(car->position() + Vec3(0.0f, 30.0f, 0.0f));
    car->getComponent<vehicle::VehicleController>()->body()->setPose({car->position(), car->rotation()});
    engine.runFrame(kFrame);
    EXPECT_EQ(car->getComponent<vehicle::VehicleController>()->body()->wheelsInContact(), 0);
    EXPECT_TRUE(shadows().empty());
    car->setPosition(car->position() - Vec3(0.0f, 30.0f, 0.0f));
    car->setActive(false);
    EXPECT_TRUE(shadows().empty());
}

TEST(ShadowQuads, CoverTheRimAndTheCoreWithTheFadeOutwards) {
    ContactShadow s;
    s.centre = Vec3(1.0f, 2.0f, 3.0f);
    s.half = Vec2(1.0f, 2.0f);
    s.soft = 0.5f;
    float area = 0.0f;
    for (const ShadowQuad& q : shadowQuads(s)) {
        const Vec3 across = q.corners[1] - q.corners[0], along = q.corners[3] - q.corners[0];
        area += glm::length(glm::cross(across, along));
        EXPECT_LT(glm::cross(across, along).y, 0.0f);  // all wound alike: none folded over
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec3 local = q.corners[k] - s.centre;
            // Full darkness (0.5) on the core's edge, none (0 or 1) on the rim's outer edge.
            const float x = std::fabs(local.x), z = std::fabs(local.z);
            EXPECT_NEAR(std::fabs(q.uv[k].x - 0.5f), x > s.half.x + 0.01f ? 0.5f : 0.0f, 1e-5f);
            EXPECT_NEAR(std::fabs(q.uv[k].y - 0.5f), z > s.half.y + 0.01f ? 0.5f : 0.0f, 1e-5f);
        }
    }
    EXPECT_NEAR(area, (2.0f + 1.0f) * (4.0f + 1.0f), 1e-4f);  // the whole patch, no overlap
}

}  // namespace
}  // namespace rl::app
