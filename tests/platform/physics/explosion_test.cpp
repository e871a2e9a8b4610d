/*
 * Checks the velocity that one explosion push gives a body, without stepping the world in most
 * tests because the push shows at once. The expected size is force * (1 - nearest / radius) /
 * mass, with the distance taken to the body's surface and not to its middle. The direction is
 * checked apart from the size, since the upwards modifier changes one and not the other.
 */
#include "platform/physics/physics_world.h"

#include "physics_test_scenes.h"

#include <gtest/gtest.h>

namespace rl::physics {
namespace {

constexpr float force = 20.0f;
constexpr float radius = 10.0f;

// Weightless, so the push is the whole change of velocity: impulse / mass.
struct ExplosionTest : ::testing::Test {
    PhysicsWorld world{WorldSettings{glm::vec3(0.0f)}};
};

TEST_F(ExplosionTest, PushFallsOffLinearlyWithTheDistanceToTheNearestPoint) {
    const struct {
        const char* name;
        Shape shape;
        glm::vec3 at;
        float nearest;  // distance from the centre to the body's nearest point
    } cases[] = {
        {"sphere close", Shape::sphere(0.5f), {1, 0, 0}, 0.5f},
        {"sphere mid", Shape::sphere(0.5f), {5.5f, 0, 0}, 5.0f},
        {"sphere at the edge", Shape::sphere(0.5f), {10.2f, 0, 0}, 9.7f},
        {"box face", Shape::box({1, 1, 1}), {0, 0, 5}, 4.0f},
        {"capsule end", Shape::capsule(0.5f, 3.0f), {0, -4, 0}, 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyId body = world.addDynamic(c.shape, Pose{c.at}, 2.0f, 0);
        world.addExplosionForce(body, force, {0, 0, 0}, radius, 0.0f);
        const glm::vec3 v = world.linearVelocity(body);
        // For "sphere close" this is 20 * (1 - 0.5 / 10) / 2 = 9.5, the last 2 being the mass.
        EXPECT_NEAR(glm::length(v), force * (1.0f - c.nearest / radius) / 2.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(c.at)), 1.0f, 1e-4f);  // straight away
        world.removeBody(body);
    }
}

TEST_F(ExplosionTest, NothingHappensAtOrBeyondTheRadius) {
    // The surface of this ball is at 10.5 - 0.5 = 10, exactly the radius, where the push has faded
    // to zero.
    const BodyId justOut = world.addDynamic(Shape::sphere(0.5f), Pose{{10.5f, 0, 0}}, 1.0f, 0);
    const BodyId far = world.addDynamic(Shape::box({1, 1, 1}), Pose{{0, 0, 30}}, 1.0f, 0);
    for (BodyId id : {justOut, far}) {
        world.addExplosionForce(id, force, {0, 0, 0}, radius, 8.0f);
        EXPECT_EQ(world.linearVelocity(id), glm::vec3(0.0f));
        EXPECT_EQ(world.angularVelocity(id), glm::vec3(0.0f));
    }
    const BodyId near = world.addDynamic(Shape::sphere(0.5f), Pose{{1, 0, 0}}, 1.0f, 0);
    // A radius of zero would divide by zero in the falloff; the body must stay at rest and not
    // pick up a not-a-number velocity.
    world.addExplosionForce(near, force, {0, 0, 0}, 0.0f, 0.0f);
    EXPECT_EQ(world.linearVelocity(near), glm::vec3(0.0f));
}

TEST_F(ExplosionTest, UpwardsModifierLowersTheCentreForTheDirectionOnly) {
    const BodyId level = world.addDynamic(Shape::sphere(0.5f), Pose{{5, 0, 0}}, 1.0f, 0);
    world.addExplosionForce(level, force, {0, 0, 0}, radius, 8.0f);
    const glm::vec3 v = world.linearVelocity(level);
    // From (0, -8, 0) to the nearest point (4.5, 0, 0); the size still uses the true distance 4.5.
    const glm::vec3 expected = glm::normalize(glm::vec3(4.5f, 8.0f, 0.0f)) * (force * (1.0f - 4.5f / radius));
    // The size is 20 * (1 - 0.45) = 11, which splits into about 5.39 along x and 9.59 along y.
    EXPECT_NEAR(v.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.y, expected.y, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
    // Pushed at its near side from below, the ball also starts to turn.
    EXPECT_GT(glm::length(world.angularVelocity(level)), 0.1f);
}

TEST_F(ExplosionTest, CentreInsideABodyPushesAtFullStrength) {
    const BodyId crate = world.addDynamic(Shape::box({1, 1, 1}), Pose{{0.3f, 0, 0}}, 1.0f, 0);
    // The box reaches from x = -0.7 to 1.3, so the centre is inside it and the distance is 0. The
    // nearest point is then the centre itself, and the lowered centre is what gives the push a
    // direction.
    world.addExplosionForce(crate, force, {0, 0, 0}, radius, 1.0f);
    const glm::vec3 v = world.linearVelocity(crate);
    EXPECT_NEAR(v.y, force, 1e-4f);  // straight up from the lowered centre
    EXPECT_NEAR(glm::length(v), force, 1e-4f);
}

TEST_F(ExplosionTest, KinematicAndStaticBodiesStayPut) {
    const BodyId frozen = world.addDynamic(Shape::sphere(0.5f), Pose{{2, 0, 0}}, 1.0f, 0);
    world.setKinematic(frozen, true);
    const BodyId wall = world.addStatic(Shape::box({1, 1, 1}), Pose{{0, 0, 3}}, 0);
    const BodyId gate = world.addTrigger(Shape::sphere(1), Pose{{0, 3, 0}}, 0);
    for (BodyId id : {frozen, wall, gate}) world.addExplosionForce(id, force, {0, 0, 0}, radius, 8.0f);
    // Ten steps let a velocity that was wrongly stored show up as movement. The exact comparisons
    // below allow no drift.
    test::stepFor(world, 0.2f);
    EXPECT_EQ(world.pose(frozen).position, glm::vec3(2, 0, 0));
    EXPECT_EQ(world.pose(wall).position, glm::vec3(0, 0, 3));
    EXPECT_EQ(world.pose(gate).position, glm::vec3(0, 3, 0));
}

}  // namespace
}  // namespace rl::physics
