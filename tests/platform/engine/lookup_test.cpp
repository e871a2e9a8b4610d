// What the frame work looks up over and over is kept ready (objects by tag, components by class,
// world matrices): the answers must stay those of a walk over the scene, whatever changed since.

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <string>
#include <vector>

namespace rl::test {
namespace {

std::vector<std::string> names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (const GameObject* o : objects) out.push_back(o->name());
    return out;
}

// The loaded scene is empty, so every object a test finds is one it made itself, and the expected
// lists can be exact.
class LookupTest : public ::testing::Test {
protected:
    LookupTest() {
        journal().clear();
        engine.addScene("A", [](Engine&) {});
        engine.loadScene(0);
    }
    // The tag is set after the object exists, so even a first tag goes through setTag, the same
    // way as a later retag.
    GameObject& tagged(const std::string& name, const std::string& tag, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.setTag(tag);
        return o;
    }
    Engine engine;
};

TEST_F(LookupTest, TagLookupsKeepTheSceneOrderThroughRetagsAndDestruction) {
    GameObject& a = tagged("a", "coin");
    GameObject& b = tagged("b", "coin");
    GameObject& c = tagged("c", "star");
    // Asking before the changes matters: an answer that was kept and not brought up to date would
    // show in the checks that follow.
    EXPECT_EQ(engine.findWithTag("coin"), &a);
    EXPECT_EQ(names(engine.findAllWithTag("coin")), (std::vector<std::string>{"a", "b"}));

    c.setTag("coin");  // joins in its place in the scene, not at the end of the tag's list
    a.setTag("star");
    tagged("d", "coin");
    EXPECT_EQ(names(engine.findAllWithTag("coin")), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(engine.findWithTag("star"), &a);

    engine.dontDestroyOnLoad(c);  // the persistent objects come first
    EXPECT_EQ(engine.findWithTag("coin"), &c);
    EXPECT_EQ(names(engine.findAllWithTag("coin")), (std::vector<std::string>{"c", "b", "d"}));

    b.setActive(false);  // hidden: in neither; marked for destruction: not found, still listed
    engine.destroy(c);
    // b is hidden and c is marked, so d is the first that may be found, while the full list still
    // holds c until the frame ends.
    EXPECT_EQ(engine.findWithTag("coin")->name(), "d");
    EXPECT_EQ(names(engine.findAllWithTag("coin")), (std::vector<std::string>{"c", "d"}));
    // Frees c, so neither the reference nor a kept list may lead to it any more.
    engine.runFrame(0);
    EXPECT_EQ(names(engine.findAllWithTag("coin")), std::vector<std::string>{"d"});

    GameObject& parent = tagged("parent", "Untagged");
    // Only the child carries the tag that is looked up, so its removal has to be noticed although
    // destroy was called on the parent.
    tagged("child", "star", &parent);
    engine.destroy(parent);  // children go with their parent
    engine.runFrame(0);
    EXPECT_EQ(names(engine.findAllWithTag("star")), std::vector<std::string>{"a"});
    EXPECT_EQ(engine.findWithTag("nothing"), nullptr);

    // The load waits for the end of a frame, hence the runFrame after it. Until then a still holds
    // the "star" tag.
    engine.loadScene("A");
    engine.runFrame(0);
    EXPECT_EQ(engine.findWithTag("star"), nullptr) << "the scene's objects are gone";
}

TEST_F(LookupTest, ClassLookupsSeeComponentsComeAndGo) {
    Recorder& first = engine.createObject("first").addComponent<Recorder>();
    // Fills the kept list with one entry before the second Recorder arrives, so that the next
    // check proves it is renewed.
    ASSERT_EQ(engine.componentsOf(Recorder::classInfo()).size(), 1u);
    GameObject& later = engine.createObject("later");
    Recorder& second = later.addComponent<Recorder>();
    EXPECT_EQ(engine.componentsOf(Recorder::classInfo()), (std::vector<Component*>{&first, &second}));
    EXPECT_EQ(engine.componentsOf(Behaviour::classInfo()).size(), 2u) << "subclasses count";

    first.setEnabled(false);  // no change to the set, only to which one is live
    EXPECT_EQ(engine.findLive(Recorder::classInfo()), &second);
    // The two lookups differ: findLive passes over a disabled component, while findObjectOfType
    // asks only that its object is active.
    EXPECT_EQ(engine.findObjectOfType<Recorder>(), &first) << "enabled or not, the first active one";
    // Now first is disabled and second is hidden, so neither is live and creation order decides.
    later.setActive(false);
    EXPECT_EQ(engine.findLive(Recorder::classInfo()), &first) << "none live: the first at all";

    engine.destroy(first.gameObject());
    engine.runFrame(0);
    // A hidden object's component still belongs to the set, though findObjectOfType will not
    // return it.
    EXPECT_EQ(engine.componentsOf(Recorder::classInfo()), std::vector<Component*>{&second});
    EXPECT_EQ(engine.findObjectOfType<Recorder>(), nullptr) << "the one left is hidden";
    engine.abandon();
    EXPECT_TRUE(engine.componentsOf(Recorder::classInfo()).empty());
}

// The world matrix of a chain, made from scratch.
glm::mat4 composed(const GameObject& o) {
    // The factors apply from right to left: scale, then turn, then move. Another order would let
    // the scale or the turn act on the object's own offset.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), o.localPosition()) *
                            glm::mat4_cast(o.localRotation()) * glm::scale(glm::mat4(1.0f), o.localScale());
    // Climbs to the root on each call and reads only local values, so it cannot repeat a stale
    // world matrix.
    return o.parent() ? composed(*o.parent()) * local : local;
}

TEST_F(LookupTest, WorldPosesFollowEveryChangeUpTheChain) {
    GameObject& root = engine.createObject("root");
    GameObject& middle = engine.createObject("middle", &root);
    GameObject& leaf = engine.createObject("leaf", &middle);
    GameObject& other = engine.createObject("other");
    // With offsets other than zero, turning or scaling an ancestor really moves the leaf; at the
    // origin such a change would not show in its position.
    middle.setLocalPosition({0, 2, 0});
    leaf.setLocalPosition({1, 0, 3});
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The changes build on each other: each case starts from the pose the one before it left, so
    // their order is part of the test.
    const Case cases[] = {
        {"root moved",
         [&] {
             root.setPosition({5, 0, -2});
         }},
        {"root turned",
         [&] {
             root.setRotation(angleAxis(30.0f, {0, 1, 0}));
         }},
        {"middle turned in place", [&] { middle.rotateLocal(Vec3(0, 0, 45)); }},
        {"middle scaled",
         [&] {
             middle.setLocalScale({2, 1, 0.5f});
         }},
        {"leaf moved",
         [&] {
             leaf.setLocalPosition({-1, 4, 0});
         }},
        {"leaf placed in the world",
         [&] {
             leaf.setPosition({7, 7, 7});
             // Placing the leaf goes through the turned and scaled parents and back again, so a
             // small tolerance is needed here, unlike in the exact comparison below.
             EXPECT_LT(glm::distance(leaf.position(), Vec3(7, 7, 7)), 1e-4f);
         }},
        {"middle moved to another parent", [&] { middle.setParent(&other); }},
        {"the other parent moved",
         [&] {
             other.setPosition({0, -10, 0});
         }},
        {"middle back, keeping its place", [&] { middle.setParent(&root, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)leaf.position();  // read before the change, so that a stale answer would show
        c.change();
        const glm::mat4 expected = composed(leaf);
        const glm::mat4 world = leaf.worldMatrix();
        EXPECT_EQ(world, expected) << "the same arithmetic, so the same bits";
        const GameObject* up = middle.parent();
        // A position is a point in the parent's space, so it goes through the parent's matrix with
        // w = 1, which lets the parent's own offset count.
        EXPECT_EQ(middle.position(), up ? Vec3(composed(*up) * glm::vec4(middle.localPosition(), 1.0f))
                                        : middle.localPosition());
    }
}

// Activity up the chain, walked from scratch.
bool walkedActive(const GameObject& o) {
    // Starts at the object itself, so one flag that is off anywhere from there to the root makes
    // the answer false.
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

TEST_F(LookupTest, ActivityFollowsEveryChangeUpTheChain) {
    GameObject& root = engine.createObject("root");
    GameObject& middle = engine.createObject("middle", &root);
    GameObject& leaf = engine.createObject("leaf", &middle);
    GameObject& hidden = engine.createObject("hidden");
    GameObject& loose = engine.createObject("loose");
    hidden.setActive(false);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The order matters. Leaf and loose each spend time under the hidden object and are taken out
    // again before it is destroyed; otherwise they would be freed with it and the watched pointers
    // would dangle. Only "late" goes with it.
    const Case cases[] = {
        {"root hidden", [&] { root.setActive(false); }},
        {"root shown", [&] { root.setActive(true); }},
        {"middle hidden", [&] { middle.setActive(false); }},
        {"leaf moved under the hidden object", [&] { leaf.setParent(&hidden); }},
        {"middle shown (the leaf is elsewhere now)", [&] { middle.setActive(true); }},
        {"leaf back under middle", [&] { leaf.setParent(&middle); }},
        {"a new child under the hidden object", [&] { engine.createObject("late", &hidden); }},
        {"a loose object put under the hidden one", [&] { loose.setParent(&hidden); }},
        {"and taken out again", [&] { loose.setParent(nullptr); }},
        {"hidden destroyed with its child",
         [&] {
             engine.destroy(hidden);
             engine.runFrame(0);
         }},
        {"root hidden again", [&] { root.setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hidden object is left out because a later case frees it.
        const std::vector<GameObject*> watched = {&root, &middle, &leaf, &loose};
        for (GameObject* o : watched) (void)o->activeInHierarchy();  // so that a stale answer would show
        // After "middle shown", for example, the leaf must stay inactive, since by then it hangs
        // under the hidden object; it turns active only when it is back under middle.
        c.change();
        for (GameObject* o : watched) EXPECT_EQ(o->activeInHierarchy(), walkedActive(*o)) << o->name();
    }
}

TEST(EulerTurn, IsGlmsQuaternionOfTheAngles) {
    // The angles cover no turn, each axis alone, each pair of axes and all three, so a short cut
    // for any of these has to agree with the general formula. A turn of more than a full circle
    // and a very small one are among them.
    const Vec3 angles[] = {{0, 0, 0},       {0, 3, 0},   {0, -720.5f, 0}, {0, 0, 1.5f}, {90, 0, 0},
                           {0, 0, -0.001f}, {10, 20, 0}, {0, 20, 30},     {5, 0, 5},    {33, -44, 55}};
    for (const Vec3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << ", " << a.y << ", " << a.z);
        // The angles are in degrees, while glm's constructor takes radians.
        const Quat general(glm::radians(a));
        const Quat fast = eulerTurn(a);
        // Compared exactly, not within a tolerance, so the two must agree to the last digit; only
        // a zero's sign may differ, as 0 and -0 count as equal.
        EXPECT_EQ(fast.w, general.w);
        EXPECT_EQ(fast.x, general.x);
        EXPECT_EQ(fast.y, general.y);
        EXPECT_EQ(fast.z, general.z);
    }
}

}  // namespace
}  // namespace rl::test
