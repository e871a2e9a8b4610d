/*
 * Runs the physics system inside a real engine and checks that game objects and physics bodies
 * stay in step. Components are added to objects first, and the system makes their bodies when a
 * frame runs or a query needs them. From then on dynamic bodies write their pose to the object,
 * while kinematic and static ones take theirs from it. The tests look at both sides, the object's
 * position and system.world(), and also cover hiding, destroying, scene loads and components that
 * outlive the system.
 */
#include "platform/physics/scene/physics_system.h"

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/physics/scene/shape_collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rl::physics {
namespace {

constexpr double kFrame = 0.02;  // one physics step a frame

// A ground box whose top is at y = 0, and helpers to make bodies on it.
class PhysicsSystemTest : public ::testing::Test {
protected:
    // engine and system are already built here, since members are initialised before the
    // constructor body whatever their place in the class. The ground has no RigidBody, so it
    // becomes a static body.
    PhysicsSystemTest() {
        GameObject& ground = engine.createObject("Ground");
        ground.setPosition({0.0f, -1.0f, 0.0f});
        ground.addComponent<ShapeCollider>(Shape::box({50.0f, 1.0f, 50.0f}));
    }

    // The body does not exist yet when this returns. The mass is set before the first frame, in
    // time for the body to be made with it.
    GameObject& crate(const Vec3& at, float mass = 5.0f) {
        GameObject& o = engine.createObject("Crate");
        o.setPosition(at);
        o.addComponent<ShapeCollider>(Shape::box({0.5f, 0.5f, 0.5f}));
        o.addComponent<RigidBody>().mass = mass;
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
    }

    // What a straight ray down at (x, z) hits first.
    Collider* downAt(float x, float z, Vec3* point = nullptr) {
        return system.raycast({x, 20.0f, z}, {x, -20.0f, z}, point);
    }

    Engine engine;
    // Must stay below engine: it is built on that engine, and being last it is also destroyed
    // first.
    PhysicsSystem system{engine};
};

TEST_F(PhysicsSystemTest, IsTheEnginesService) {
    EXPECT_EQ(PhysicsSystem::of(engine), &system);
    {
        Engine other;
        // The service belongs to one engine, so a second engine without a system of its own
        // reports none.
        EXPECT_EQ(PhysicsSystem::of(other), nullptr);
    }
}

TEST_F(PhysicsSystemTest, ColliderGetsItsBodyBeforeTheNextStep) {
    GameObject& box = engine.createObject("Box");
    box.setPosition({3.0f, 2.0f, 0.0f});
    auto& collider = box.addComponent<ShapeCollider>(Shape::box({1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(collider.body()) << "no body until physics runs";
    frames(1);
    ASSERT_TRUE(collider.body());
    EXPECT_EQ(system.world().kind(collider.body()), BodyKind::Static);
    EXPECT_NEAR(system.world().pose(collider.body()).position.x, 3.0f, 1e-5f);
    // Queries see a collider made this frame without waiting for a step.
    GameObject& other = engine.createObject("Other");
    other.setPosition({-10.0f, 0.5f, 0.0f});
    auto& late = other.addComponent<ShapeCollider>(Shape::sphere(0.5f));
    // The sphere has no body when the ray is cast. The query has to bring the world up to date
    // first, or the ray would go on to the ground.
    EXPECT_EQ(downAt(-10.0f, 0.0f), &late);
}

TEST_F(PhysicsSystemTest, InstantiatedTemplateGetsBodies) {
    const Prefab prefab{"Row", [](Engine& e) -> GameObject& {
                            GameObject& root = e.createObject("Row");
                            for (int i = 0; i < 3; ++i) {
                                GameObject& c = e.createObject("Volume" + std::to_string(i), &root);
                                c.setLocalPosition({static_cast<float>(i) * 4.0f, 1.0f, 0.0f});
                                // The last argument makes the collider a trigger, which the kind
                                // check below relies on.
                                c.addComponent<ShapeCollider>(Shape::box({1.0f, 1.0f, 1.0f}), true);
                            }
                            return root;
                        }};
    GameObject& row = engine.instantiate(prefab, {0.0f, 0.0f, 20.0f}, identityRotation());
    frames(1);
    for (GameObject* child : row.children()) {
        auto* c = child->getComponent<ShapeCollider>();
        ASSERT_TRUE(c->body());
        EXPECT_EQ(system.world().kind(c->body()), BodyKind::Trigger);
        // The children have no z offset of their own, so 20 comes from the place given to
        // instantiate. A body made from the local position would be at 0.
        EXPECT_NEAR(system.world().pose(c->body()).position.z, 20.0f, 1e-5f);
    }
}

TEST_F(PhysicsSystemTest, DynamicBodyWritesItsPoseBack) {
    GameObject& box = crate({0.0f, 5.0f, 0.0f});
    // Five frames are 0.1 s, enough to start falling; the hundred after them are 2 s, enough to
    // land from 5 m and settle.
    frames(5);
    EXPECT_LT(box.position().y, 5.0f) << "it falls";
    frames(100);
    // The ground's top is at 0 and the crate's half height is 0.5.
    EXPECT_NEAR(box.position().y, 0.5f, 0.05f) << "and rests on the ground";
    auto* rb = box.getComponent<RigidBody>();
    EXPECT_EQ(system.world().kind(rb->body()), BodyKind::Dynamic);
    // Collider and rigid body on one object share a single physics body; each only hands out its
    // id.
    EXPECT_EQ(rb->body(), box.getComponent<ShapeCollider>()->body());
    EXPECT_NEAR(system.world().mass(rb->body()), 5.0f, 1e-5f);
}

TEST_F(PhysicsSystemTest, KinematicBodyFollowsItsObjectAndIgnoresForces) {
    GameObject& box = crate({0.0f, 5.0f, 0.0f});
    auto* rb = box.getComponent<RigidBody>();
    rb->setKinematic(true);  // before it has a body: applied when it gets one
    frames(20);
    EXPECT_FLOAT_EQ(box.position().y, 5.0f);
    // Given while kinematic, this must have no effect, either on the next frame or after the
    // release.
    rb->addForce({0.0f, 1000.0f, 0.0f});
    box.setPosition({4.0f, 3.0f, 0.0f});
    frames(1);
    // The object was moved, and the body has to follow it within one frame.
    EXPECT_NEAR(system.world().pose(rb->body()).position.x, 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(box.position().y, 3.0f);
    rb->setKinematic(false);
    frames(10);
    EXPECT_LT(box.position().y, 3.0f) << "released, it falls from rest";
    // Falling from rest means straight down: the jump from x = 0 to 4 must not have been turned
    // into a sideways speed.
    EXPECT_NEAR(box.position().x, 4.0f, 1e-3f);
}

TEST_F(PhysicsSystemTest, VelocityTeleportAndExplosionReachTheBody) {
    GameObject& box = crate({0.0f, 0.5f, 0.0f});
    auto* rb = box.getComponent<RigidBody>();
    EXPECT_EQ(rb->velocity(), Vec3(0.0f)) << "no body yet: zero";
    frames(1);
    rb->setVelocity({3.0f, 0.0f, 0.0f});
    // Read back with no frame in between, so the velocity goes straight to the body.
    EXPECT_FLOAT_EQ(rb->velocity().x, 3.0f);
    rb->teleport({10.0f, 0.5f, 10.0f}, identityRotation());
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    // The object moves together with its body in the same call. Without that it would show the old
    // place until the next frame.
    EXPECT_EQ(box.position(), Vec3(10.0f, 0.5f, 10.0f));
    // The blast is 2 m to the -x side of the crate, so the push must point along +x.
    rb->addExplosionForce(50.0f, {8.0f, 0.0f, 10.0f}, 10.0f, 1.0f);
    EXPECT_GT(rb->velocity().x, 0.0f) << "pushed away from the blast";
}

TEST_F(PhysicsSystemTest, StaticColliderFollowsItsObject) {
    GameObject& parent = engine.createObject("Parent");
    GameObject& pad = engine.createObject("Pad", &parent);
    pad.setLocalPosition({0.0f, 1.0f, 0.0f});
    auto& collider = pad.addComponent<ShapeCollider>(Shape::box({1.0f, 0.1f, 1.0f}));
    frames(1);
    EXPECT_EQ(downAt(0.0f, 0.0f), &collider);
    parent.setPosition({30.0f, 0.0f, 0.0f});  // moving a parent moves the pad
    frames(1);
    // The ray now falls through to the ground, which is why the check is for a different collider
    // and not for no hit.
    EXPECT_NE(downAt(0.0f, 0.0f), &collider);
    Vec3 hit;
    EXPECT_EQ(downAt(30.0f, 0.0f, &hit), &collider);
    // The pad's centre is at y = 1 and its half height is 0.1, so its top is at 1.1.
    EXPECT_NEAR(hit.y, 1.1f, 0.01f);
}

// Rays cast back to back, with no frame between them, see what changed between them (a ray skips the
// bringing up to date when nothing can have changed since the last one).
TEST_F(PhysicsSystemTest, ARaySeesWhatChangedSinceTheRayBefore) {
    struct Case {
        const char* name;
        // A plain function pointer, so the cases cannot capture anything and get all they touch as
        // arguments.
        void (*change)(Engine&, GameObject& parent, GameObject& pad, ShapeCollider& collider);
        bool padStillHit;  // else the ground (or a new box) is hit
    };
    const Case cases[] = {
        {"moved",
         [](Engine&, GameObject&, GameObject& p, ShapeCollider&) {
             p.setPosition({30, 1, 0});
         },
         false},
        {"parent moved",
         [](Engine&, GameObject& p, GameObject&, ShapeCollider&) {
             p.setPosition({30, 0, 0});
         },
         false},
        {"parent turned over",
         [](Engine&, GameObject& p, GameObject&, ShapeCollider&) {
             // Half a turn about x swings the pad from y = 1 to y = -1, inside the ground box, so
             // the ray meets the ground's top at 0 first.
             p.setRotation(glm::angleAxis(glm::pi<float>(), Vec3(1, 0, 0)));
         },
         false},
        {"hidden", [](Engine&, GameObject&, GameObject& p, ShapeCollider&) { p.setActive(false); }, false},
        {"marked for destruction",
         [](Engine& e, GameObject&, GameObject& p, ShapeCollider&) { e.destroy(p); }, false},
        {"switched off", [](Engine&, GameObject&, GameObject&, ShapeCollider& c) { c.setEnabled(false); },
         false},
        {"a box made above it",
         [](Engine& e, GameObject& parent, GameObject&, ShapeCollider&) {
             // The pad itself stays as it was. The lid's top at 3.1 is simply hit first, so a
             // collider that is new since the last ray has to count as a change. Being a child of
             // the parent, the lid is cleared away with it.
             GameObject& lid = e.createObject("Lid", &parent);
             lid.setLocalPosition({0, 3, 0});
             lid.addComponent<ShapeCollider>(Shape::box({1, 0.1f, 1}));
         },
         false},
        {"nothing", [](Engine&, GameObject&, GameObject&, ShapeCollider&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = engine.createObject("Parent");
        GameObject& pad = engine.createObject("Pad", &parent);
        pad.setLocalPosition({0.0f, 1.0f, 0.0f});
        auto& collider = pad.addComponent<ShapeCollider>(Shape::box({1.0f, 0.1f, 1.0f}));
        frames(1);
        // This first ray is needed as more than a check: it leaves the system up to date, so the
        // next ray would give the stale answer if the change went unnoticed.
        ASSERT_EQ(downAt(0.0f, 0.0f), &collider);
        c.change(engine, parent, pad, collider);
        Vec3 hit;
        Collider* found = downAt(0.0f, 0.0f, &hit);
        if (c.padStillHit) {
            EXPECT_EQ(found, &collider);
        } else {
            EXPECT_NE(found, &collider);
            // The ground gives a hit at 0 and the lid one at 3.1, both far from the pad's 1.1.
            EXPECT_GT(std::abs(hit.y - 1.1f), 0.05f) << "the pad's top is no longer there";
        }
        // Takes the children along, and the frame after it carries the destruction out, so the
        // next case starts with just the ground.
        engine.destroy(parent);
        frames(1);
    }
}

// The three ways a collider stops counting, each undone where it can be.
TEST_F(PhysicsSystemTest, OnlyLiveCollidersAreFound) {
    struct Case {
        const char* name;
        void (*stop)(Engine&, GameObject& parent, GameObject& object, ShapeCollider& collider);
        // Null where there is no way back, as for an object marked for destruction.
        void (*resume)(GameObject& parent, GameObject& object, ShapeCollider& collider);
    };
    const Case cases[] = {
        {"switched off", [](Engine&, GameObject&, GameObject&, ShapeCollider& c) { c.setEnabled(false); },
         [](GameObject&, GameObject&, ShapeCollider& c) { c.setEnabled(true); }},
        {"hidden", [](Engine&, GameObject&, GameObject& o, ShapeCollider&) { o.setActive(false); },
         [](GameObject&, GameObject& o, ShapeCollider&) { o.setActive(true); }},
        {"parent hidden", [](Engine&, GameObject& p, GameObject&, ShapeCollider&) { p.setActive(false); },
         [](GameObject& p, GameObject&, ShapeCollider&) { p.setActive(true); }},
        {"marked for destruction",
         [](Engine& e, GameObject&, GameObject& o, ShapeCollider&) { e.destroy(o); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = engine.createObject("Parent");
        GameObject& o = engine.createObject("Coin", &parent);
        o.setPosition({0.0f, 2.0f, 0.0f});
        auto& collider = o.addComponent<ShapeCollider>(Shape::sphere(0.5f), true);
        frames(1);
        // The coin is a trigger, and the overlap query reports triggers too. A radius of 0.1 at
        // its centre touches nothing else, the ground being 2 m below.
        ASSERT_EQ(system.overlapSphere({0.0f, 2.0f, 0.0f}, 0.1f), std::vector<Collider*>{&collider});
        c.stop(engine, parent, o, collider);
        // No frame has run since the change, so an object that is merely marked for destruction
        // must already be left out.
        EXPECT_TRUE(system.overlapSphere({0.0f, 2.0f, 0.0f}, 0.1f).empty()) << "at once, before a step";
        if (c.resume) {
            c.resume(parent, o, collider);
            // Resuming must work as promptly as stopping, again without a frame.
            EXPECT_EQ(system.overlapSphere({0.0f, 2.0f, 0.0f}, 0.1f), std::vector<Collider*>{&collider});
        }
        engine.destroy(parent);
        frames(1);
    }
}

TEST_F(PhysicsSystemTest, DestroyedComponentsLeaveTheWorld) {
    // The ground gets its body in this frame, so it is part of the count taken next.
    frames(1);
    const std::size_t before = system.world().bodyCount();
    GameObject& box = crate({0.0f, 3.0f, 0.0f});
    GameObject& zone = engine.createObject("Zone");
    zone.addComponent<ShapeCollider>(Shape::box({2.0f, 2.0f, 2.0f}), true);
    frames(1);
    // Two more, not three: the crate's collider and rigid body share one body, and the zone adds
    // the other.
    EXPECT_EQ(system.world().bodyCount(), before + 2);
    engine.destroy(box);
    engine.destroy(zone);
    frames(1);
    EXPECT_EQ(system.world().bodyCount(), before);
    // Tracking is counted apart from bodies, so an entry left behind for a destroyed component
    // would show here even with its body gone.
    EXPECT_EQ(system.trackedCount(), 1u) << "only the ground";
}

TEST_F(PhysicsSystemTest, SceneUnloadClearsTheWorldButKeepsPersistentObjects) {
    engine.addScene("Level", [](Engine& e) {
        GameObject& o = e.createObject("Floor");
        o.addComponent<ShapeCollider>(Shape::box({5.0f, 1.0f, 5.0f}));
    });
    engine.loadScene("Level");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    frames(2);           // loaded at the end of the first frame
    GameObject& keeper = engine.createObject("Keeper");
    keeper.addComponent<ShapeCollider>(Shape::sphere(1.0f));
    engine.dontDestroyOnLoad(keeper);
    frames(1);
    // The fixture's own ground is missing from this count, because loading the level unloaded it.
    ASSERT_EQ(system.world().bodyCount(), 2u) << "the level's floor and the keeper";
    engine.loadScene("Level");
    engine.runFrame(0);  // a load takes effect at the end of the next frame
    frames(2);
    // Loading the same level again must swap its floor for a new one. A leftover floor would give
    // 3, a lost keeper 1.
    EXPECT_EQ(system.world().bodyCount(), 2u) << "the new level's floor and the keeper";
    EXPECT_EQ(system.trackedCount(), 2u);
    // The count alone could not tell whose bodies these are, so the keeper is asked directly.
    EXPECT_TRUE(keeper.getComponent<ShapeCollider>()->body());
}

TEST_F(PhysicsSystemTest, BadColliderIsLoggedAndSkipped) {
    GameObject& o = engine.createObject("Pill");
    o.addComponent<ShapeCollider>(Shape::capsule(0.5f, 2.0f), true);  // a trigger cannot be a capsule
    // The world refuses this shape as a trigger by throwing. The system has to catch that, or one
    // bad object would stop the whole frame.
    EXPECT_NO_THROW(frames(1));
    EXPECT_FALSE(o.getComponent<ShapeCollider>()->body());
}

// Components may outlive the system when the engine goes last, as in a test or a dying process.
TEST(PhysicsSystemLifetime, ComponentsOutlivingTheSystemAreSafe) {
    Engine engine;
    // Declared outside the block so that the object can still be reached after the system is gone;
    // the engine owns it.
    GameObject* box = nullptr;
    {
        PhysicsSystem system(engine);
        box = &engine.createObject("Crate");
        box->addComponent<ShapeCollider>(Shape::box({0.5f, 0.5f, 0.5f}));
        box->addComponent<RigidBody>();
        engine.runFrame(kFrame);
        // A body must have existed for the rest to mean anything: the components now hold an id
        // into a world that is about to disappear.
        EXPECT_TRUE(box->getComponent<RigidBody>()->body());
    }
    // The system has withdrawn itself from the engine, so a lookup gives null and not a dangling
    // pointer.
    EXPECT_EQ(PhysicsSystem::of(engine), nullptr);
    auto* rb = box->getComponent<RigidBody>();
    // Reads as zero, the same answer as before a body is made, instead of reaching into the
    // destroyed world.
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    rb->setKinematic(true);
    EXPECT_NO_THROW(engine.runFrame(kFrame));
    // Shutting down destroys the components, whose clean-up also has to cope with there being no
    // system to tell.
    EXPECT_NO_THROW(engine.shutdown());
}

}  // namespace
}  // namespace rl::physics
