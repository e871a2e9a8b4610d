#include "platform/physics/physics_world.h"

#include "physics_test_scenes.h"

#include <gtest/gtest.h>

namespace rl::physics {
namespace {

using test::stepFor;
using test::stepLength;

// A weightless world, so bodies glide through triggers at the speed they are given.
struct TriggerTest : ::testing::Test {
    PhysicsWorld world{WorldSettings{glm::vec3(0.0f)}};

    BodyId addRunner(glm::vec3 at, glm::vec3 velocity, bool canEnter = true) {
        const BodyId id = world.addDynamic(Shape::box({0.5f, 0.5f, 0.5f}), Pose{at}, 1.0f, 0);
        world.setCanEnterTriggers(id, canEnter);
        world.setLinearVelocity(id, velocity);
        return id;
    }

    // Steps for the given time and collects every entry with the step it came in.
    std::vector<std::pair<int, TriggerEntry>> run(float seconds) {
        std::vector<std::pair<int, TriggerEntry>> seen;
        const int steps = static_cast<int>(std::lround(seconds / stepLength));
        for (int i = 0; i < steps; ++i) {
            world.step(stepLength);
            for (const TriggerEntry& e : world.entries()) seen.emplace_back(i, e);
        }
        return seen;
    }
};

TEST_F(TriggerTest, EntryIsReportedOnceWhenTheShapesTouch) {
    // Gliding slowly along x into a box whose face is at x = -2; the shapes meet when the runner's
    // centre reaches x = -2.5. Never reported before that (Bullet has points for the pair a few
    // steps earlier); a box runner up to a step after the step that closes the gap (two boxes
    // only get contact points once they overlap).
    const float speed = 0.25f;
    const struct {
        const char* name;
        Shape shape;
        int lateSteps;
    } runners[] = {{"sphere", Shape::sphere(0.5f), 0}, {"box", Shape::box({0.5f, 0.5f, 0.5f}), 1}};
    for (const auto& r : runners) {
        SCOPED_TRACE(r.name);
        PhysicsWorld w{WorldSettings{glm::vec3(0.0f)}};
        const BodyId gate = w.addTrigger(Shape::box({2, 2, 2}), Pose{}, 0);
        const BodyId runner = w.addDynamic(r.shape, Pose{{-3, 0, 0}}, 1.0f, 0);
        w.setCanEnterTriggers(runner, true);
        w.setLinearVelocity(runner, {speed, 0, 0});
        float entryX = 0.0f;
        int entries = 0;
        for (int i = 0; i < 400; ++i) {  // to x = -1: inside all the way after the entry
            w.step(stepLength);
            for (const TriggerEntry& e : w.entries()) {
                EXPECT_EQ(e, (TriggerEntry{gate, runner}));
                entryX = w.pose(runner).position.x;
                ++entries;
            }
        }
        EXPECT_EQ(entries, 1);
        EXPECT_GE(entryX, -2.5f - 1e-4f);
        EXPECT_LE(entryX, -2.5f + (1 + r.lateSteps) * speed * stepLength + 1e-4f);
    }
}

TEST_F(TriggerTest, LeavingAndComingBackIsANewEntry) {
    const BodyId gate = world.addTrigger(Shape::sphere(1.5f), Pose{}, 0);
    const BodyId runner = addRunner({-4, 0, 0}, {5, 0, 0});
    auto seen = run(1.6f);  // through and out the far side at x = 4
    ASSERT_EQ(seen.size(), 1u);
    world.setLinearVelocity(runner, {-5, 0, 0});
    seen = run(1.6f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, (TriggerEntry{gate, runner}));
    // Teleporting out and back in counts too.
    world.setPose(runner, Pose{{0, 20, 0}}, true);
    EXPECT_TRUE(run(0.1f).empty());
    world.setPose(runner, Pose{{0, 0, 0}}, true);
    EXPECT_EQ(run(0.1f).size(), 1u);
}

TEST_F(TriggerTest, OnlyBodiesMarkedToEnterAreReported) {
    world.addTrigger(Shape::box({2, 2, 2}), Pose{}, 0);
    addRunner({-4, 0, 0}, {5, 0, 0}, false);
    EXPECT_TRUE(run(2.0f).empty());
}

TEST_F(TriggerTest, NearMissWithOverlappingBoundsIsNoEntry) {
    world.addTrigger(Shape::box({1, 1, 1}), Pose{}, 0);
    // Passes the trigger's edge 5 mm away: the bounding boxes overlap for a whole second and Bullet
    // keeps contact points for the near pair, but the shapes never touch. 1.5 mm in, they do.
    const BodyId ball = world.addDynamic(Shape::sphere(0.5f), Pose{{1.3571f, 1.3571f, -3}}, 1.0f, 0);
    world.setCanEnterTriggers(ball, true);
    world.setLinearVelocity(ball, {0, 0, 2});
    EXPECT_TRUE(run(3.0f).empty());
    world.setPose(ball, Pose{{1.3525f, 1.3525f, -3}}, false);
    EXPECT_EQ(run(3.0f).size(), 1u);
}

TEST_F(TriggerTest, StayingInsideIsNotReportedAgainWhileFrozenOrResting) {
    world.addTrigger(Shape::box({3, 3, 3}), Pose{}, 0);
    const BodyId runner = addRunner({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(run(0.1f).size(), 1u);
    world.setKinematic(runner, true);
    EXPECT_TRUE(run(0.5f).empty());
    world.setKinematic(runner, false);
    EXPECT_TRUE(run(0.5f).empty());
}

TEST_F(TriggerTest, DisablingEitherColliderEndsTheContact) {
    for (bool disableTrigger : {true, false}) {
        SCOPED_TRACE(disableTrigger ? "trigger disabled" : "body disabled");
        PhysicsWorld w{WorldSettings{glm::vec3(0.0f)}};
        const BodyId gate = w.addTrigger(Shape::box({3, 3, 3}), Pose{}, 0);
        const BodyId runner = w.addDynamic(Shape::box({0.5f, 0.5f, 0.5f}), Pose{}, 1.0f, 0);
        w.setCanEnterTriggers(runner, true);
        w.step(stepLength);
        ASSERT_EQ(w.entries().size(), 1u);
        const BodyId off = disableTrigger ? gate : runner;
        w.setColliderEnabled(off, false);
        for (int i = 0; i < 10; ++i) {
            w.step(stepLength);
            EXPECT_TRUE(w.entries().empty());
        }
        w.setColliderEnabled(off, true);
        w.step(stepLength);
        ASSERT_EQ(w.entries().size(), 1u);
        EXPECT_EQ(w.entries()[0], (TriggerEntry{gate, runner}));
    }
}

TEST_F(TriggerTest, EntriesOfOneStepAreOrderedByTriggerThenBody) {
    const BodyId first = world.addTrigger(Shape::box({1, 1, 1}), Pose{{0, 0, 0}}, 0);
    const BodyId second = world.addTrigger(Shape::sphere(1), Pose{{0.5f, 0, 0}}, 0);
    const BodyId older = addRunner({0, 0, 0}, {0, 0, 0});
    const BodyId newer = addRunner({0.3f, 0, 0}, {0, 0, 0});
    world.step(stepLength);
    const std::vector<TriggerEntry> expected{
        {first, older}, {first, newer}, {second, older}, {second, newer}};
    EXPECT_EQ(world.entries(), expected);
    world.step(stepLength);
    EXPECT_TRUE(world.entries().empty());
}

TEST_F(TriggerTest, TriggersPushNothing) {
    world.addTrigger(Shape::box({2, 2, 2}), Pose{}, 0);
    const BodyId runner = addRunner({-4, 0, 0}, {3, 0, 0});
    const BodyId bystander = addRunner({4, 0, 0}, {-3, 0, 0}, false);
    stepFor(world, 0.8f);  // both halfway through, not yet at each other
    EXPECT_NEAR(world.linearVelocity(runner).x, 3.0f, 1e-4f);
    EXPECT_NEAR(world.linearVelocity(bystander).x, -3.0f, 1e-4f);
}

}  // namespace
}  // namespace rl::physics
