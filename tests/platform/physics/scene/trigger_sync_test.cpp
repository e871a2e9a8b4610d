// Volumes far from every body are brought up to date only when a body comes near (a level's
// hundreds of spinning pickups): whatever happened to a volume while it was far, its entry must
// be what it would have been had the world followed it every step.

#include "platform/physics/scene/physics_system.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/physics/scene/shape_collider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rl::physics {
namespace {

class Entries : public Behaviour {
public:
    static const ClassInfo& classInfo() {
        static const ClassInfo info =
            ClassBuilder<Entries>("SyncTestEntries", &Behaviour::classInfo()).build();
        return info;
    }
    const ClassInfo& type() const override { return classInfo(); }
    std::vector<std::string> names;

protected:
    void onTriggerEnter(Collider& volume) override { names.push_back(volume.gameObject().name()); }
};

// A ball dropped from 120 m along the y axis onto the ground, and one volume: a slab 10 m long in x
// whose centre is 4 m off the ball's line, so that it is in the ball's way lying along x and out of
// it turned a quarter about y.
struct Drop {
    Engine engine;
    PhysicsSystem system{engine};
    GameObject* ball = nullptr;
    GameObject* slab = nullptr;

    // `place` puts the slab where the world first has it (in the way by default).
    explicit Drop(const std::function<void(GameObject&)>& place = {}) {
        GameObject& ground = engine.createObject("Ground");
        ground.setPosition({0.0f, -1.0f, 0.0f});
        ground.addComponent<ShapeCollider>(Shape::box({50.0f, 1.0f, 50.0f}));
        slab = &engine.createObject("Slab");
        slab->setPosition({4.0f, 60.0f, 0.0f});
        if (place) place(*slab);
        slab->addComponent<ShapeCollider>(Shape::box({5.0f, 0.5f, 0.3f}), true);
        ball = &engine.createObject("Ball");
        ball->setPosition({0.0f, 120.0f, 0.0f});
        ball->addComponent<ShapeCollider>(Shape::sphere(0.5f));
        ball->addComponent<RigidBody>().mass = 1.0f;
        ball->addComponent<Entries>();
        engine.runFrame(0.02);
        system.world().setCanEnterTriggers(ball->getComponent<RigidBody>()->body(), true);
    }
    ~Drop() { engine.shutdown(); }

    // Lets it fall to the ground, calling `act` with the ball's height before every step.
    std::vector<std::string> fall(const std::function<void(float height)>& act) {
        for (int i = 0; i < 400 && ball->position().y > 1.0f; ++i) {
            act(ball->position().y);
            engine.runFrame(0.02);
        }
        return ball->getComponent<Entries>()->names;
    }
};

// Hangs the slab from a pivot 20 m beside its place, turned `degrees` about y (0: the slab in
// the ball's way, 90: 20 m off it).
void hangFromPivot(GameObject& slab, float degrees) {
    GameObject& pivot = slab.engine().createObject("Pivot");
    pivot.setPosition({4.0f, 60.0f, 20.0f});
    slab.setParent(&pivot);
    slab.setLocalPosition({0.0f, 0.0f, -20.0f});
    pivot.setLocalRotation(angleAxis(degrees, {0.0f, 1.0f, 0.0f}));
}

const std::vector<std::string> kEntered{"Slab"};
const std::vector<std::string> kNone{};

TEST(TriggerSync, WhatHappensToAFarVolumeCountsWhenABodyComesNear) {
    const Quat turned = angleAxis(90.0f, {0.0f, 1.0f, 0.0f});
    struct Case {
        const char* name;
        std::function<void(GameObject& slab)> place;              // before the world first has it
        std::function<void(GameObject& slab, float height)> act;  // before every step
        std::vector<std::string> entered;
    };
    const Case cases[] = {
        {"left alone", {}, [](GameObject&, float) {}, kEntered},
        // Moved while the ball is 20 m above: into the way from afar, or out of it at the last moment.
        {"moved into the way from afar",
         [](GameObject& s) {
             s.setPosition({300.0f, 60.0f, 0.0f});
         },
         [](GameObject& s, float h) {
             if (h < 80.0f) s.setPosition({4.0f, 60.0f, 0.0f});
         },
         kEntered},
        {"moved away just before",
         {},
         [](GameObject& s, float h) {
             if (h < 62.0f) s.setPosition({300.0f, 60.0f, 0.0f});
         },
         kNone},
        {"carried away by a parent",
         {},
         [](GameObject& s, float h) {
             if (h < 64.0f && !s.parent()) s.setParent(&s.engine().createObject("Carrier"));
             if (s.parent()) s.parent()->setPosition({0.0f, 0.0f, 200.0f});
         },
         kNone},
        // Spun a few degrees a frame about y while the ball is 30 m and more above, as pickups spin.
        {"turned out of the way while far",
         {},
         [](GameObject& s, float h) {
             if (h > 90.0f && h < 110.0f && s.localRotation().w > 0.7072f)
                 s.rotateLocal(Vec3(0.0f, 4.5f, 0.0f));
         },
         kNone},
        {"turned into the way while far", [turned](GameObject& s) { s.setLocalRotation(turned); },
         [](GameObject& s, float h) {
             if (h > 90.0f && h < 110.0f && s.localRotation().w < 0.99999f)
                 s.rotateLocal(Vec3(0.0f, -4.5f, 0.0f));
         },
         kEntered},
        // Swung by a parent 20 m off turning a quarter about y while far: a parent's turn moves it.
        {"swung out of the way by its parent while far", [](GameObject& s) { hangFromPivot(s, 0.0f); },
         [](GameObject& s, float h) {
             GameObject& pivot = *s.parent();
             if (h > 90.0f && h < 110.0f && pivot.localRotation().w > 0.7072f)
                 pivot.rotateLocal(Vec3(0.0f, 4.5f, 0.0f));
         },
         kNone},
        {"swung into the way by its parent while far", [](GameObject& s) { hangFromPivot(s, 90.0f); },
         [](GameObject& s, float h) {
             GameObject& pivot = *s.parent();
             if (h > 90.0f && h < 110.0f && pivot.localRotation().w < 0.99999f)
                 pivot.rotateLocal(Vec3(0.0f, -4.5f, 0.0f));
         },
         kEntered},
        // Hidden, switched off or shown while far: what it is when the ball arrives is what counts.
        {"hidden while far",
         {},
         [](GameObject& s, float h) {
             if (h < 100.0f) s.setActive(false);
         },
         kNone},
        {"hidden and shown again while far",
         {},
         [](GameObject& s, float h) { s.setActive(h > 100.0f || h < 90.0f); },
         kEntered},
        {"switched off while far",
         {},
         [](GameObject& s, float h) {
             if (h < 100.0f) s.getComponent<ShapeCollider>()->setEnabled(false);
         },
         kNone},
        {"shown only as the ball arrives",
         {},
         [](GameObject& s, float h) { s.setActive(h < 62.0f); },
         kEntered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drop drop(c.place);
        GameObject& slab = *drop.slab;
        EXPECT_EQ(drop.fall([&](float h) { c.act(slab, h); }), c.entered);
        EXPECT_LT(drop.ball->position().y, 2.0f) << "it fell all the way";
    }
}

// A volume hundreds of metres from every body, left alone long enough to count as resting, is
// still brought up to date when a body is carried to it (its own turn while it rested counts) and
// when it is moved while it rests (a body that never comes near its old place meets it).
TEST(TriggerSync, AVolumeRestingFarOffCountsWhereItIsWhenABodyReachesIt) {
    const Quat turned = angleAxis(90.0f, {0.0f, 1.0f, 0.0f});
    struct Case {
        const char* name;
        bool turnBack;   // turned out of the way at first, back into it while it rests
        bool carryBall;  // the ball is carried over the slab's far place as it falls
        bool moveSlab;   // the slab is moved from its far place under the ball
        std::vector<std::string> entered;
    };
    const Case cases[] = {
        {"turned into the way while resting, the ball carried to it", true, true, false, kEntered},
        {"left turned out of the way, the ball carried to it", false, true, false, kNone},
        {"moved from its far place under the ball", false, false, true, kEntered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drop drop([&](GameObject& s) {
            s.setPosition({604.0f, 60.0f, -500.0f});
            if (c.turnBack || c.carryBall) s.setLocalRotation(turned);
        });
        GameObject& slab = *drop.slab;
        bool moved = false;
        const std::vector<std::string> names = drop.fall([&](float h) {
            if (c.turnBack && h > 90.0f && h < 110.0f && slab.localRotation().w < 0.99999f)
                slab.rotateLocal(Vec3(0.0f, -4.5f, 0.0f));
            if (!moved && h < 75.0f) {
                moved = true;
                if (c.carryBall) drop.ball->setPosition({600.0f, h, -500.0f});
                if (c.moveSlab) slab.setPosition({4.0f, 60.0f, 0.0f});
            }
        });
        EXPECT_EQ(names, c.entered);
    }
}

// A long volume whose centre rests in a cell beside the ball's, made first lying out of the ball's
// way and turned (in place, so it stays at rest) to reach back over the ball's line while the ball
// is high up: the world must have it turned by the time the ball falls through it.
TEST(TriggerSync, ALongVolumeRestingInTheNextCellIsEnteredWhereItReaches) {
    struct Case {
        const char* name;
        Vec3 centre;
        Vec3 halfExtents;
        std::vector<std::string> entered;
    };
    const std::vector<std::string> kLong{"Long"};
    const Case cases[] = {
        {"east, reaching back over the ball", {70.0f, 60.0f, 0.0f}, {75.0f, 0.5f, 10.0f}, kLong},
        {"west, reaching back over the ball", {-70.0f, 60.0f, 0.0f}, {75.0f, 0.5f, 10.0f}, kLong},
        {"north, reaching back over the ball", {0.0f, 60.0f, 90.0f}, {10.0f, 0.5f, 95.0f}, kLong},
        {"east, ending short of the ball", {70.0f, 60.0f, 0.0f}, {65.0f, 0.5f, 10.0f}, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drop drop([](GameObject& s) { s.setPosition({4.0f, 60.0f, -2000.0f}); });
        GameObject& zone = drop.engine.createObject("Long");
        zone.setPosition(c.centre);
        zone.setLocalRotation(angleAxis(90.0f, {0.0f, 1.0f, 0.0f}));
        zone.addComponent<ShapeCollider>(Shape::box(c.halfExtents), true);
        EXPECT_EQ(drop.fall([&](float height) {
            if (height < 110.0f && zone.localRotation().w < 0.99999f) zone.setLocalRotation(Quat(1, 0, 0, 0));
        }),
                  c.entered);
    }
}

// The world itself is brought fully up to date for a query, far bodies or not.
TEST(TriggerSync, QueriesSeeEveryVolumeWhereItIsNow) {
    Drop drop;
    GameObject& slab = *drop.slab;
    Collider* collider = slab.getComponent<ShapeCollider>();
    drop.engine.runFrame(0.02);
    slab.setPosition({-40.0f, 5.0f, 30.0f});
    drop.engine.runFrame(0.02);  // the ball is 60 m above: a step leaves the slab where it was
    EXPECT_EQ(drop.system.overlapSphere({-40.0f, 5.0f, 30.0f}, 1.0f), std::vector<Collider*>{collider});
    EXPECT_TRUE(drop.system.overlapSphere({4.0f, 60.0f, 0.0f}, 1.0f).empty());
}

}  // namespace
}  // namespace rl::physics
