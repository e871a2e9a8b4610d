/*
 * Exercises the physics world directly, with no engine around it: bodies are added, stepped and
 * asked for their pose and velocity. Expected values come from the shapes' sizes or from free fall
 * under the default gravity, and tests that need exact velocities switch gravity off. The later
 * tests cover changes made between steps, such as kinematic mode, switched-off colliders,
 * teleports and removal, and the last one checks that bad requests throw and leave the world as it
 * was.
 */
#include "platform/physics/physics_world.h"

#include "physics_test_scenes.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace rl::physics {
namespace {

using test::stepFor;

TEST(PhysicsWorldTest, BodiesComeToRestOnABoxAtItsTop) {
    PhysicsWorld world;
    // Top face at y = 2, offset from the origin so the pose is really used.
    world.addStatic(Shape::box({10, 1, 10}), Pose{{3, 1, -2}}, 0);
    const BodyId ball = world.addDynamic(Shape::sphere(0.5f), Pose{{3, 6, -2}}, 1.0f, 0);
    const BodyId crate = world.addDynamic(Shape::box({0.4f, 0.3f, 0.4f}), Pose{{5, 4, -2}}, 5.0f, 0);
    const BodyId pill = world.addDynamic(Shape::capsule(0.3f, 1.6f), Pose{{1, 5, -2}}, 2.0f, 0);
    stepFor(world, 3.0f);
    // Each rest height is the top face at 2 plus half the body's height: 0.5 for the ball, 0.3 for
    // the crate and 0.8 for the pill, whose 1.6 is its full length including the round ends.
    EXPECT_NEAR(world.pose(ball).position.y, 2.5f, 0.02f);
    EXPECT_NEAR(world.pose(crate).position.y, 2.3f, 0.02f);
    EXPECT_NEAR(world.pose(pill).position.y, 2.8f, 0.02f);  // standing on one end
    EXPECT_NEAR(world.pose(ball).position.x, 3.0f, 1e-3f);
    EXPECT_LT(glm::length(world.linearVelocity(ball)), 0.05f);
}

TEST(PhysicsWorldTest, HeightfieldHeightsAreWorldHeightsAboveItsCorner) {
    // 9 x 9 samples, 1 m apart: a plateau at 2 m with a 12 m ridge along the far end, so the
    // heights are far from centred on zero.
    const int n = 9;
    std::vector<float> heights(n * n, 2.0f);
    for (int z = n - 2; z < n; ++z) {
        for (int x = 0; x < n; ++x) heights[static_cast<std::size_t>(z * n + x)] = 12.0f;
    }
    PhysicsWorld world;
    world.addStatic(Shape::heightfield(heights, n, n, 1.0f), Pose{{-4, 1, -4}}, 0);

    // Sample (x, z) sits at corner + (x, height, z).
    const struct {
        glm::vec2 xz;
        float height;
    } samples[] = {{{-3, -3}, 3.0f}, {{0, 0}, 3.0f},  {{3, -1}, 3.0f},
                   {{-3, 3}, 13.0f}, {{2, 3}, 13.0f}, {{1, 2.5f}, 8.0f}};
    // The last sample lies between rows: z = 2.5 is row 6.5, halfway from the plateau (2) to the
    // ridge (12), which gives 7, plus the corner's height of 1 makes 8.
    for (const auto& s : samples) {
        const auto hit = world.raycast({s.xz.x, 50, s.xz.y}, {s.xz.x, -50, s.xz.y}, false);
        ASSERT_TRUE(hit) << s.xz.x << ", " << s.xz.y;
        EXPECT_NEAR(hit->point.y, s.height, 1e-3f) << s.xz.x << ", " << s.xz.y;
    }

    const BodyId ball = world.addDynamic(Shape::sphere(0.5f), Pose{{0, 8, -1}}, 1.0f, 0);
    stepFor(world, 3.0f);
    // The plateau is at 1 + 2 = 3 in the world, and the ball's radius adds 0.5.
    EXPECT_NEAR(world.pose(ball).position.y, 3.5f, 0.02f);
}

TEST(PhysicsWorldTest, KinematicBodyHoldsItsPoseAndResumesFromRest) {
    PhysicsWorld world;
    world.addStatic(Shape::box({10, 1, 10}), Pose{{0, -1, 0}}, 0);
    const BodyId ball = world.addDynamic(Shape::sphere(0.5f), Pose{{0, 20, 0}}, 1.0f, 0);
    stepFor(world, 0.5f);
    // Half a second of free fall gives about -4.9 m/s, so there is a real speed for the kinematic
    // switch to discard.
    ASSERT_LT(world.linearVelocity(ball).y, -3.0f);

    world.setKinematic(ball, true);
    EXPECT_TRUE(world.isKinematic(ball));
    const Pose frozen = world.pose(ball);
    // These three requests must be dropped, not kept for later: a stored one would show in the
    // velocity checks after the body is released.
    world.addForce(ball, {0, 1000, 0});
    world.addImpulse(ball, {50, 0, 0});
    world.setLinearVelocity(ball, {0, -10, 0});
    stepFor(world, 1.0f);
    EXPECT_EQ(world.pose(ball).position, frozen.position);
    EXPECT_EQ(world.linearVelocity(ball), glm::vec3(0.0f));

    // Something landing on it is held up: it blocks like a solid that nothing can push.
    const BodyId crate =
        world.addDynamic(Shape::box({0.3f, 0.3f, 0.3f}), Pose{{0, frozen.position.y + 3, 0}}, 50.0f, 0);
    stepFor(world, 2.0f);
    // The crate rests on top of the ball: radius 0.5 plus the crate's half height 0.3 is 0.8 above
    // the ball's centre.
    EXPECT_NEAR(world.pose(crate).position.y, frozen.position.y + 0.8f, 0.03f);
    EXPECT_EQ(world.pose(ball).position, frozen.position);

    world.setKinematic(ball, false);
    EXPECT_FALSE(world.isKinematic(ball));
    EXPECT_EQ(world.linearVelocity(ball), glm::vec3(0.0f));  // from rest, not from the speed it had
    stepFor(world, 0.1f);
    EXPECT_LT(world.pose(ball).position.y, frozen.position.y);
    // Five steps of 0.02 s under gravity from rest: 9.81 * 0.1 = 0.981. Any speed left from before
    // the freeze would add to this.
    EXPECT_NEAR(world.linearVelocity(ball).y, -0.981f, 0.05f);
    // The mass must survive the time spent as a body that nothing can push.
    EXPECT_FLOAT_EQ(world.mass(ball), 1.0f);
}

TEST(PhysicsWorldTest, DisabledColliderIsPassedThroughUntilEnabled) {
    PhysicsWorld world;
    const BodyId floor = world.addStatic(Shape::box({10, 0.5f, 10}), Pose{{0, -0.5f, 0}}, 0);
    world.setColliderEnabled(floor, false);
    EXPECT_FALSE(world.colliderEnabled(floor));
    const BodyId ball = world.addDynamic(Shape::sphere(0.5f), Pose{{0, 2, 0}}, 1.0f, 0);
    stepFor(world, 1.5f);
    // The floor's top is at y = 0, so a ball that had been stopped would sit at 0.5. Free fall for
    // 1.5 s takes it about 11 m down.
    EXPECT_LT(world.pose(ball).position.y, -3.0f);

    world.setColliderEnabled(floor, true);
    // Dropped at x = 2, well away from the first ball's path, and onto the same floor now that it
    // is solid again.
    const BodyId second = world.addDynamic(Shape::sphere(0.5f), Pose{{2, 2, 0}}, 1.0f, 0);
    stepFor(world, 1.5f);
    EXPECT_NEAR(world.pose(second).position.y, 0.5f, 0.02f);

    // A moving body with its collider off still falls, through the floor.
    world.setColliderEnabled(second, false);
    stepFor(world, 1.0f);
    EXPECT_LT(world.pose(second).position.y, -2.0f);
}

TEST(PhysicsWorldTest, ForcesLastOneStepAndImpulsesActAtOnce) {
    PhysicsWorld world(WorldSettings{glm::vec3(0.0f)});
    const BodyId body = world.addDynamic(Shape::box({0.5f, 0.5f, 0.5f}), Pose{}, 4.0f, 0);
    world.addForce(body, {40, 0, 0});
    world.step(0.02f);
    // Acceleration is 40 / 4 = 10, and one step of 0.02 s turns it into 0.2 m/s.
    EXPECT_NEAR(world.linearVelocity(body).x, 40.0f / 4.0f * 0.02f, 1e-5f);
    world.step(0.02f);
    // Still 0.2 after a second step: the force was used up by the first one and has to be added
    // again for each step it should act.
    EXPECT_NEAR(world.linearVelocity(body).x, 0.2f, 1e-5f);

    world.addImpulse(body, {0, 8, 0});
    // No step is needed before reading this: 8 / 4 = 2 m/s is there as soon as the impulse is
    // given.
    EXPECT_NEAR(world.linearVelocity(body).y, 2.0f, 1e-5f);
    // Off the centre of mass an impulse also spins the body.
    world.addImpulseAtPoint(body, {0, 0, 4}, {0.5f, 0, 0});
    EXPECT_NEAR(world.linearVelocity(body).z, 1.0f, 1e-5f);
    // The spin follows the cross product of arm and impulse: (0.5, 0, 0) x (0, 0, 4) = (0, -2, 0),
    // hence a negative turn about y.
    EXPECT_LT(world.angularVelocity(body).y, -0.1f);
}

TEST(PhysicsWorldTest, TeleportKeepsOrClearsVelocity) {
    PhysicsWorld world(WorldSettings{glm::vec3(0.0f)});
    const BodyId body = world.addDynamic(Shape::sphere(0.5f), Pose{}, 1.0f, 0);
    world.setLinearVelocity(body, {3, 0, 0});
    world.setAngularVelocity(body, {0, 2, 0});
    const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    // The last argument chooses whether the velocity is cleared. With false the body arrives still
    // moving at 3 m/s.
    world.setPose(body, Pose{{10, 5, 0}, turned}, false);
    EXPECT_EQ(world.pose(body).position, glm::vec3(10, 5, 0));
    EXPECT_NEAR(glm::dot(world.pose(body).rotation, turned), 1.0f, 1e-5f);
    EXPECT_EQ(world.linearVelocity(body), glm::vec3(3, 0, 0));

    world.setPose(body, Pose{{-10, 5, 0}}, true);
    EXPECT_EQ(world.linearVelocity(body), glm::vec3(0.0f));
    EXPECT_EQ(world.angularVelocity(body), glm::vec3(0.0f));
    world.step(0.02f);
    // With no gravity and both velocities cleared, a step must leave the position exactly where it
    // was put.
    EXPECT_EQ(world.pose(body).position, glm::vec3(-10, 5, 0));
}

TEST(PhysicsWorldTest, MovedStaticColliderIsFoundAtItsNewPlace) {
    PhysicsWorld world;
    const BodyId wall = world.addStatic(Shape::box({1, 1, 1}), Pose{{0, 0, 0}}, 0);
    stepFor(world, 0.2f);  // asleep and settled in the broadphase
    world.setPose(wall, Pose{{20, 0, 0}}, true);
    // No step runs between the move and these rays, so the query structure has to be updated by
    // setPose itself or by the query. The first ray proves the old place is empty, the second that
    // the new one is filled.
    EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -5, 0}, false));
    const auto hit = world.raycast({20, 5, 0}, {20, -5, 0}, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, wall);
}

TEST(PhysicsWorldTest, RemovedBodiesAreGoneAndIdsAreNotReused) {
    PhysicsWorld world;
    const BodyId a = world.addStatic(Shape::box({1, 1, 1}), Pose{}, 11);
    const BodyId b = world.addDynamic(Shape::sphere(1), Pose{{0, 5, 0}}, 1.0f, 22);
    EXPECT_EQ(world.userData(a), 11u);
    EXPECT_EQ(world.userData(b), 22u);
    EXPECT_EQ(world.kind(b), BodyKind::Dynamic);
    world.removeBody(a);
    EXPECT_FALSE(world.contains(a));
    EXPECT_TRUE(world.contains(b));
    EXPECT_EQ(world.bodyCount(), 1u);
    const BodyId c = world.addTrigger(Shape::sphere(1), Pose{}, 33);
    // An id kept by a caller after the removal must not come to mean another body.
    EXPECT_NE(c, a);
    EXPECT_EQ(world.kind(c), BodyKind::Trigger);
    // The ball no longer rests on the removed box.
    stepFor(world, 1.0f);
    // The ball has radius 1, so with the box still there it would stop at y = 2. The new trigger
    // at the same place must not hold it up either.
    EXPECT_LT(world.pose(b).position.y, 0.0f);
}

TEST(PhysicsWorldTest, InvalidRequestsThrowWithAReason) {
    PhysicsWorld world;
    const BodyId floor = world.addStatic(Shape::box({1, 1, 1}), Pose{}, 0);
    const BodyId removed = world.addDynamic(Shape::sphere(1), Pose{}, 1.0f, 0);
    world.removeBody(removed);
    // A valid 2 x 2 heightfield, so the cases using it fail because of how it is used and not
    // because of its data.
    const Shape terrain = Shape::heightfield(std::vector<float>(4, 0.0f), 2, 2, 1.0f);

    // Each call breaks one rule and must throw std::invalid_argument. The shape cases throw while
    // the shape is being made, before a world is involved: three heights cannot fill 2 x 2
    // samples, and a capsule 1 m long is shorter than its two end radii of 1 m together.
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"no body 0", [&] { world.pose(BodyId{}); }},
        {"removed body", [&] { world.setPose(removed, Pose{}, true); }},
        {"unknown body", [&] { world.removeBody(BodyId{999}); }},
        {"moving heightfield", [&] { world.addDynamic(terrain, Pose{}, 1.0f, 0); }},
        {"heightfield trigger", [&] { world.addTrigger(terrain, Pose{}, 0); }},
        {"capsule trigger", [&] { world.addTrigger(Shape::capsule(0.5f, 2), Pose{}, 0); }},
        {"massless dynamic", [&] { world.addDynamic(Shape::sphere(1), Pose{}, 0.0f, 0); }},
        {"kinematic static", [&] { world.setKinematic(floor, true); }},
        {"force on static",
         [&] {
             world.addForce(floor, {1, 0, 0});
         }},
        {"zero rotation",
         [&] {
             // An all-zero quaternion has no length, so it cannot be normalised into a rotation.
             world.addStatic(Shape::sphere(1), Pose{{}, glm::quat(0, 0, 0, 0)}, 0);
         }},
        {"not-a-number position",
         [&] {
             // Comparisons with not-a-number are false, so a plain range check can let it through.
             world.addStatic(Shape::sphere(1), Pose{{NAN, 0, 0}}, 0);
         }},
        {"infinite step", [&] { world.step(INFINITY); }},
        {"negative radius", [&] { (void)world.overlapSphere({}, -1.0f); }},
        {"short heightfield", [&] { Shape::heightfield(std::vector<float>(3, 0.0f), 2, 2, 1.0f); }},
        {"flat box",
         [&] {
             Shape::box({1, 0, 1});
         }},
        {"mesh index out of range",
         [&] {
             // Three vertices allow the indices 0 to 2; 3 is one past the end.
             Shape::triangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
         }},
        {"mesh of two indices",
         [&] {
             Shape::triangleMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1});
         }},
        {"short capsule", [&] { Shape::capsule(1.0f, 1.0f); }},
    };
    for (const auto& c : cases) EXPECT_THROW(c.call(), std::invalid_argument) << c.what;
    // The one body is the floor; the bodies asked for in the failing cases must not be left
    // behind.
    EXPECT_EQ(world.bodyCount(), 1u);  // nothing half-added
}

}  // namespace
}  // namespace rl::physics
