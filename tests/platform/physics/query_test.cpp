/*
 * Tests the two questions that can be asked of a world without stepping it: which bodies a sphere
 * touches, and what a ray hits first. The overlap cases bracket the true surface distance by a
 * centimetre on each side, so an answer based on bounding boxes or on body centres would fail. The
 * ray tests fix which hit wins, how the flag for triggers works and which way the normal points.
 */
#include "platform/physics/physics_world.h"

#include "physics_test_scenes.h"

#include <cmath>

#include <gtest/gtest.h>

namespace rl::physics {
namespace {

struct OverlapCase {
    const char* name;
    BodyKind kind;
    Shape shape;
    Pose pose;
    glm::vec3 probe;        // sphere centre
    float surfaceDistance;  // from the probe's centre to the nearest point of the shape
};

// A trigger leaves the switch and is added by the last line, so there is a return on each path
// while the compiler can still warn about an unhandled kind.
BodyId add(PhysicsWorld& world, const OverlapCase& c) {
    switch (c.kind) {
        case BodyKind::Static:
            return world.addStatic(c.shape, c.pose, 0);
        case BodyKind::Dynamic:
            return world.addDynamic(c.shape, c.pose, 1.0f, 0);
        case BodyKind::Trigger:
            break;
    }
    return world.addTrigger(c.shape, c.pose, 0);
}

TEST(OverlapSphereTest, FindsShapesJustInRangeAndNotJustOutside) {
    // A quarter turn about z stands the box's long half-extent of 2 along y. Its top is then at y
    // = 2, and the probe at y = 3 is 1 m away.
    const glm::quat onItsSide = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const OverlapCase cases[] = {
        {"box face", BodyKind::Static, Shape::box({1, 1, 1}), Pose{}, {3, 0, 0}, 2.0f},
        // Off the corner: the bounding boxes overlap well before the shapes do.
        {"box corner", BodyKind::Static, Shape::box({1, 1, 1}), Pose{}, {2, 2, 2}, std::sqrt(3.0f)},
        {"turned box", BodyKind::Static, Shape::box({2, 0.5f, 0.5f}), Pose{{}, onItsSide}, {0, 3, 0}, 1.0f},
        {"sphere", BodyKind::Dynamic, Shape::sphere(1), Pose{{0, 5, 0}}, {0, 8, 0}, 2.0f},
        {"capsule end", BodyKind::Static, Shape::capsule(0.5f, 3), Pose{}, {0, 3, 0}, 1.5f},
        {"capsule side", BodyKind::Static, Shape::capsule(0.5f, 3), Pose{}, {2, 0.5f, 0}, 1.5f},
        {"heightfield",
         BodyKind::Static,
         Shape::heightfield(std::vector<float>(25, 1.0f), 5, 5, 1.0f),
         Pose{{-2, 0, -2}},
         {0, 3, 0},
         2.0f},
        {"triangle mesh",
         BodyKind::Static,
         Shape::triangleMesh({{-2, 0, -2}, {2, 0, -2}, {0, 0, 2}}, {0, 1, 2}),
         Pose{},
         {0, -1.5f, 0},
         1.5f},
        {"mesh edge",
         BodyKind::Static,
         Shape::triangleMesh({{-2, 0, -2}, {2, 0, -2}, {0, 0, 2}}, {0, 1, 2}),
         Pose{},
         {0, 0, -3},
         1.0f},
        {"trigger", BodyKind::Trigger, Shape::box({1, 1, 1}), Pose{{10, 0, 0}}, {10, 0, -2.5f}, 1.5f},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so the expected result is exactly the one id or nothing.
        PhysicsWorld world;
        const BodyId id = add(world, c);
        // For "box corner" the corner is at (1, 1, 1) and the probe at (2, 2, 2), a distance of
        // about 1.732: radius 1.742 must find the box and 1.722 must not.
        EXPECT_EQ(world.overlapSphere(c.probe, c.surfaceDistance + 0.01f), std::vector<BodyId>{id});
        EXPECT_TRUE(world.overlapSphere(c.probe, c.surfaceDistance - 0.01f).empty());
        world.setColliderEnabled(id, false);
        // The wider radius would clearly reach the shape, so an empty answer can be put down to
        // the disabled collider.
        EXPECT_TRUE(world.overlapSphere(c.probe, c.surfaceDistance + 0.5f).empty());
    }
}

TEST(OverlapSphereTest, ResultIsEveryBodyOnceInIdOrder) {
    PhysicsWorld world;
    std::vector<BodyId> near;
    // Added in an order unlike their positions; the ground touches all of them.
    near.push_back(world.addStatic(Shape::box({50, 1, 50}), Pose{{0, -1, 0}}, 0));
    for (float x : {3.0f, -2.0f, 0.0f, 1.0f})
        near.push_back(world.addTrigger(Shape::sphere(0.5f), Pose{{x, 0.5f, 0}}, 0));
    world.addStatic(Shape::sphere(0.5f), Pose{{30, 0.5f, 0}}, 0);
    // The vectors are compared in order, so this relies on ids rising as bodies are added. The
    // sphere at x = 30 is out of range and must be missing.
    EXPECT_EQ(world.overlapSphere({0, 0, 0}, 4.0f), near);
    // Inside a shape counts as touching it.
    EXPECT_EQ(world.overlapSphere({0, -1, 0}, 0.0f), std::vector<BodyId>{near[0]});
}

TEST(RaycastTest, ClosestHitWithPointNormalAndFraction) {
    PhysicsWorld world;
    const BodyId far = world.addStatic(Shape::box({1, 1, 1}), Pose{{0, 0, 10}}, 0);
    const BodyId near = world.addStatic(Shape::sphere(1), Pose{{0, 0, 5}}, 0);
    // The farther box was added first, so taking the first body found instead of the closest would
    // fail here.
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 20}, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, near);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
    // The fraction is of the whole ray: the sphere's near side at z = 4 on a ray of 20 m is 0.2.
    EXPECT_NEAR(hit->fraction, 0.2f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    world.setColliderEnabled(near, false);
    const auto behind = world.raycast({0, 0, 0}, {0, 0, 20}, false);
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->body, far);
    EXPECT_NEAR(behind->point.z, 9.0f, 1e-3f);
    // The box begins at z = 9, so this ray ends 0.1 m short of it. The next one has no length and
    // must report no hit.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 8.9f}, false));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, false));
}

TEST(RaycastTest, TriggersAreSeenOnlyWhenAskedFor) {
    PhysicsWorld world;
    const BodyId gate = world.addTrigger(Shape::box({2, 2, 0.5f}), Pose{{0, 0, 5}}, 0);
    const BodyId wall = world.addStatic(Shape::box({2, 2, 0.5f}), Pose{{0, 0, 10}}, 0);
    // The last argument set to true leaves triggers out, so the same ray passes through the gate
    // and reaches the wall.
    const auto withTriggers = world.raycast({0, 0, 0}, {0, 0, 20}, false);
    const auto solidOnly = world.raycast({0, 0, 0}, {0, 0, 20}, true);
    ASSERT_TRUE(withTriggers && solidOnly);
    EXPECT_EQ(withTriggers->body, gate);
    EXPECT_EQ(solidOnly->body, wall);
}

TEST(RaycastTest, NormalFacesTheRayOnEitherSideOfAMesh) {
    PhysicsWorld world;
    world.addStatic(Shape::triangleMesh({{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}}, {0, 1, 2}), Pose{{0, 2, 0}}, 0);
    for (float from : {10.0f, -10.0f}) {
        const auto hit = world.raycast({0, from, 0}, {0, -from, 0}, true);
        ASSERT_TRUE(hit) << from;
        EXPECT_NEAR(hit->point.y, 2.0f, 1e-4f);
        // The mesh is a single triangle with one winding. Seen from above the normal is up and
        // from below it is down, so it always points back towards the ray's start.
        EXPECT_NEAR(hit->normal.y, from > 0 ? 1.0f : -1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace rl::physics
