/*
 * Drives a small engine frame by frame and checks what its hooks, delayed calls, sequences,
 * handles and paths did. A typical test registers a scene, loads it, adds a Recorder, calls
 * runFrame with chosen seconds and then reads the journal or the Recorder's fields. The journal is
 * shared by the whole process, so the fixture clears it before its tests, and the guard test,
 * which has no fixture, clears it itself. The first load takes effect at once, while a later one
 * waits for the end of a frame, so such loads are followed by runFrame.
 */
#include "engine_test_support.h"

#include "platform/engine/base/log.h"
#include "platform/engine/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rl::test {
namespace {

class EngineTest : public ::testing::Test {
protected:
    // The journal outlives each test, and several tests compare it as a whole, so lines left by an
    // earlier test would make them fail. The class is registered here because the path test names
    // Recorder only as text.
    void SetUp() override {
        journal().clear();
        ClassRegistry::add(Recorder::classInfo());
    }
    // The label is set once addComponent has returned, so a hook that ran inside addComponent
    // would be journalled under the default "r". Inside a scene builder the hooks wait until the
    // builder is done, which is why the first test can expect "a.awake".
    Recorder& addRecorder(GameObject& o, std::string label) {
        auto& r = o.addComponent<Recorder>();
        r.label = std::move(label);
        return r;
    }
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // starts-with test. Callers need a prefix because ping adds the frame number: "r.ping" finds
    // "r.ping@12".
    std::vector<std::string> entries(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : journal())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    Engine engine;
};

// Awake and enable belong to the load, start to the object's first frame, just before its first
// update. Fixed steps come after update: 0.02 s fills one step, and the 0.01 s that follows fills
// only half of the next.
TEST_F(EngineTest, HooksRunInFrameOrder) {
    engine.addScene("A", [this](Engine& e) {
        auto& o = e.createObject("o");
        addRecorder(o, "a");
    });
    engine.loadScene(0);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "a.enable"}));
    journal().clear();
    engine.runFrame(0.02);  // one fixed step at exactly 0.02 s
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.start", "a.update", "a.fixed"}));
    journal().clear();
    engine.runFrame(0.01);  // no fixed step yet
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.update"}));
}

// The Recorder is added under a hidden parent, so even awake is held back until the first showing.
// No frame runs in this test: setActive must call the hooks before it returns.
TEST_F(EngineTest, ActivityDrivesEnableAndDisableAtOnce) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& parent = engine.createObject("parent");
    auto& child = engine.createObject("child", &parent);
    parent.setActive(false);
    addRecorder(child, "c");
    EXPECT_TRUE(journal().empty()) << "no hooks while the parent is hidden";
    parent.setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"c.awake", "c.enable"}));
    parent.setActive(false);
    EXPECT_EQ(journal().back(), "c.disable");
    // The child's own flag stays true throughout; only the combined answer, which takes in the
    // parents, turns false.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

// destroy only marks the object; the frame's end frees it and empties the handle. The reference o
// must not be used after runFrame, so the last checks go through the handle and the journal.
TEST_F(EngineTest, DestructionHappensAtTheEndOfTheFrame) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& o = engine.createObject("o");
    engine.createObject("kid", &o);
    Handle<GameObject> h(&o);
    addRecorder(o, "d");
    engine.destroy(o);
    EXPECT_TRUE(h) << "still there until the frame ends";
    EXPECT_TRUE(o.markedForDestruction());
    engine.runFrame(1.0 / 60);
    EXPECT_FALSE(h);
    EXPECT_EQ(entries("d.destroy").size(), 1u);
}

TEST_F(EngineTest, SceneLoadDiscardsBehavioursButKeepsPersistentObjectsAndTimeScale) {
    // These are handles, not pointers, because the scene change frees the local Recorder and its
    // handle must then read as empty. They are declared before the builder, which fills them by
    // reference when the scene loads.
    Handle<Recorder> persistent, local;
    engine.addScene("First", [&](Engine& e) {
        auto& keep = e.createObject("keep");
        persistent = &addRecorder(keep, "p");
        e.dontDestroyOnLoad(keep);
        local = &addRecorder(e.createObject("local"), "l");
    });
    engine.addScene("Second", [](Engine& e) { e.createObject("other"); });
    engine.loadScene(0);
    // A value far from 1 shows whether the load resets the scale.
    engine.setTimeScale(0.0001f);
    engine.runFrame(1.0 / 60);
    ASSERT_TRUE(engine.loadScene("Second"));
    EXPECT_EQ(engine.activeScene()->name(), "First") << "a load waits for the end of the next frame";
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(engine.activeScene()->name(), "Second");
    EXPECT_FALSE(local);
    EXPECT_TRUE(persistent);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.0001f);
    EXPECT_EQ(entries("l.destroy").size(), 1u);
    EXPECT_TRUE(entries("p.destroy").empty());
}

TEST_F(EngineTest, SceneLoadRequestedInAFrameWaitsForItsEnd) {
    engine.addScene("First", [&](Engine& e) { addRecorder(e.createObject("x"), "x"); });
    engine.addScene("Second", [&](Engine& e) { addRecorder(e.createObject("y"), "y"); });
    engine.loadScene(0);
    engine.runFrame(0);
    auto& trigger = engine.createObject("trigger");
    auto& r = addRecorder(trigger, "t");
    (void)r;
    // Drops what the zero-length frame wrote, so that the count of x.update below covers the old
    // scene's last frame alone.
    journal().clear();
    // A delayed call cannot load scenes, so ask directly from within a frame via an event.
    engine.events().post([&] { engine.loadScene("Second"); });
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(engine.activeScene()->name(), "Second");
    auto updates = entries("x.update");
    EXPECT_EQ(updates.size(), 1u) << "the old scene ran its whole last frame";
    // The new scene is built within the same runFrame call that ends the old one, so awake is
    // already journalled although no frame of the new scene has run.
    EXPECT_EQ(entries("y.awake").size(), 1u);
    EXPECT_TRUE(entries("y.start").empty()) << "start waits for the new scene's first frame";
}

struct ScaleCase {
    float scale;
    double frames;  // frames of 1/60 s until a 1 s delayed call fires
};

// EngineTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DelayedCallScale : public EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(DelayedCallScale, FiresAfterItsScaledDelay) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& r = addRecorder(engine.createObject("o"), "r");
    engine.setTimeScale(GetParam().scale);
    r.invoke("ping", 1.0);
    // Big frames keep the frozen case short: 0.0001 needs 10,000 s of real time.
    const double frameSeconds = 1.0 / 60 / GetParam().scale;
    int frames = 0;
    // The limit of 200 ends the loop if the call never fires, so the test fails instead of
    // hanging.
    while (entries("r.ping").empty() && frames < 200) {
        engine.runFrame(frameSeconds);
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    // Real time must add up to 1 s or 10,000 s, so a very long frame may not be cut short. The
    // tolerance grows with the total: 1e-6 s at scale 1, 0.01 s at 0.0001.
    EXPECT_NEAR(engine.time().unscaledTime, 1.0 / GetParam().scale, 1e-6 / GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedCallScale,
                         ::testing::Values(ScaleCase{1.0f, 60}, ScaleCase{0.0001f, 60}));

TEST_F(EngineTest, FrozenTimeScaleAdvancesTenThousandTimesSlower) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& r = addRecorder(engine.createObject("o"), "r");
    engine.setTimeScale(0.0001f);
    r.invoke("ping", 0.001);  // 10 s of real time at this scale
    // The delay of 0.001 scaled seconds is 600 frames of 1/60 s, so 599 frames fall one short.
    for (int i = 0; i < 599; ++i) engine.runFrame(1.0 / 60);
    EXPECT_TRUE(entries("r.ping").empty()) << "9.98 s of real time is not enough";
    engine.runFrame(1.0 / 60);
    // Frame 600 lands on the due time itself, where rounding may leave the sum a hair short; one
    // more frame gives it room.
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(entries("r.ping").size(), 1u) << "but it is not frozen for ever";
}

// The name is looked up when invoke is called, so a misspelt operation fails where it was written
// and not a second later inside a frame.
TEST_F(EngineTest, DelayedCallOfUnknownOperationIsAnErrorAtTheCall) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& r = addRecorder(engine.createObject("o"), "r");
    EXPECT_THROW(r.invoke("nope", 1.0), std::invalid_argument);
}

TEST_F(EngineTest, CancelInvokeByName) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& r = addRecorder(engine.createObject("o"), "r");
    r.invoke("ping", 0.5);
    // Shows that the call really was queued, so the silence afterwards is due to the cancelling.
    // The 60 frames cover 1 s, twice the delay.
    EXPECT_TRUE(r.isInvoking("ping"));
    r.cancelInvoke("ping");
    for (int i = 0; i < 60; ++i) engine.runFrame(1.0 / 60);
    EXPECT_TRUE(entries("r.ping").empty());
}

TEST_F(EngineTest, ChainedWaitsDoNotDriftAtFiftyHertz) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& r = addRecorder(engine.createObject("o"), "r");
    engine.runFrame(0);
    r.startCoroutine("ticker");
    ASSERT_EQ(r.tickTimes.size(), 1u) << "a sequence runs at once to its first wait";
    // Each 0.4 s wait is 20 frames of 0.02 s, so the ticks fall at 0, 0.4, 0.8 and 1.2 s and the
    // fourth needs the very last frame. Losing a single frame to rounding at any wait would leave
    // only three.
    for (int i = 0; i < 60; ++i) engine.runFrame(1.0 / 50);
    ASSERT_EQ(r.tickTimes.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_NEAR(r.tickTimes[i] - r.tickTimes[0], 0.4 * i, 1e-9);
}

TEST_F(EngineTest, StoppingSequencesMidWait) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& r = addRecorder(engine.createObject("o"), "r");
    r.startCoroutine("ticker");
    // Stops a quarter of the way into the first 0.4 s wait, so only the tick made at the start may
    // remain. The live count then shows that the sequence is gone and not merely asleep.
    engine.runFrame(0.1);
    r.stopCoroutine("ticker");
    for (int i = 0; i < 100; ++i) engine.runFrame(0.1);
    EXPECT_EQ(r.tickTimes.size(), 1u);
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

TEST_F(EngineTest, ASequenceThatStopsItselfEndsAtItsNextWait) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& r = addRecorder(engine.createObject("o"), "s");
    r.startCoroutine("selfStopper");
    // Three seconds are far more than the 0.1 s wait, so a sequence that could still wake would
    // have written "never".
    for (int i = 0; i < 30; ++i) engine.runFrame(0.1);
    EXPECT_EQ(entries("s.before").size(), 1u);
    EXPECT_EQ(entries("s.after-stop").size(), 1u);
    EXPECT_TRUE(entries("s.never").empty());
}

TEST_F(EngineTest, SequencesDieWithTheirBehaviour) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& o = engine.createObject("o");
    auto& r = addRecorder(o, "r");
    r.startCoroutine("ticker");
    engine.destroy(o);
    // The frame's end frees both o and r, so from here on the test touches only the engine.
    engine.runFrame(0.1);
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
    for (int i = 0; i < 20; ++i) engine.runFrame(0.1);  // nothing resumes a freed behaviour
}

TEST_F(EngineTest, HandlesReadEmptyAfterDestruction) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& o = engine.createObject("o");
    Handle<GameObject> h(&o);
    Handle<Recorder> rh(&addRecorder(o, "r"));
    engine.destroy(o);
    // A frame of zero length still has an end, and that is enough to free what was marked.
    engine.runFrame(0);
    auto& reuse = engine.createObject("reuse");  // may take the freed slot
    EXPECT_FALSE(h);
    EXPECT_FALSE(rh);
    // Even if the new object sits at the old address, the old handle must not take it for its own.
    EXPECT_NE(h.get(), &reuse);
}

TEST_F(EngineTest, TransformsComposeThroughParents) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& parent = engine.createObject("p");
    parent.setPosition({10, 0, 0});
    parent.setRotation(angleAxis(90.0f, {0, 1, 0}));
    auto& child = engine.createObject("c", &parent);
    // The parent's quarter turn about Y carries local (0, 0, 1) to (1, 0, 0), and adding the
    // parent's (10, 0, 0) gives x = 11 and z = 0.
    child.setLocalPosition({0, 0, 1});
    const Vec3 p = child.position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    // A world position has to be turned back into the parent's space: here that means a local
    // position of (0, 5, -10).
    child.setPosition({0, 5, 0});
    EXPECT_NEAR(child.position().y, 5.0f, 1e-5);
}

TEST_F(EngineTest, FindLivePrefersActiveAndEnabledInCreationOrder) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& hidden = engine.createObject("hidden");
    // The hidden object is made first, so creation order alone would pick it; being live has to
    // count for more.
    hidden.setActive(false);
    auto& first = addRecorder(hidden, "h");
    auto& second = addRecorder(engine.createObject("shown"), "s");
    EXPECT_EQ(engine.findLive(Recorder::classInfo()), &second);
    engine.destroy(second.gameObject());
    engine.runFrame(0);
    EXPECT_EQ(engine.findLive(Recorder::classInfo()), &first) << "else the first one at all";
}

TEST_F(EngineTest, PathsReachFieldsListsAndObjectMembers) {
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& o = engine.createObject("o");
    auto& r = addRecorder(o, "r");
    r.counter = 7;
    auto res = resolvePath(engine, "Recorder.counter");
    ASSERT_TRUE(res.error.empty()) << res.error;
    EXPECT_EQ(readRef(res.ref).asInt(), 7);
    // The reference points at the member itself, so the write shows in r.counter without another
    // lookup.
    EXPECT_TRUE(writeRef(res.ref, Value(9)));
    EXPECT_EQ(r.counter, 9);
    EXPECT_EQ(readRef(resolvePath(engine, "Recorder.active").ref).asBool(), true);
    EXPECT_FALSE(resolvePath(engine, "Recorder.nosuch").error.empty());
    EXPECT_FALSE(resolvePath(engine, "NoClass.counter").error.empty());
    auto op = resolveOperation(engine, "Recorder.add");
    ASSERT_TRUE(op.error.empty());
    // The result carries both the operation and the object to call it on. The counter was just set
    // to 9, so adding 5 gives 14.
    op.op->call(op.self, {Value(5)});
    EXPECT_EQ(r.counter, 14);
    EXPECT_THROW(op.op->call(op.self, {Value("x")}), std::invalid_argument);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

// A sequence that waits on another one. Only outer is in the class table, because startCoroutine
// looks it up by name, while inner is reached by a direct call.
class Nesting : public Behaviour {
public:
    static const ClassInfo& classInfo() {
        static const ClassInfo info = ClassBuilder<Nesting>("Nesting", &Behaviour::classInfo())
                                          .coroutine("outer", &Nesting::outer)
                                          .build();
        return info;
    }
    const ClassInfo& type() const override { return classInfo(); }
    std::vector<std::pair<std::string, double>> marks;

    // The name is taken by value, so the coroutine keeps its own copy across the wait.
    Task inner(std::string name, double seconds) {
        marks.emplace_back(name + ".in", engine().time().time);
        co_await wait(seconds);
        marks.emplace_back(name + ".out", engine().time().time);
    }
    Task outer() {
        co_await inner("a", 0.5);
        co_await inner("b", 0.25);
        marks.emplace_back("done", engine().time().time);
    }
};

TEST(EngineNesting, ANestedSequenceRunsToItsEndBeforeTheOuterGoesOn) {
    Engine engine;
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& n = engine.createObject("o").addComponent<Nesting>();
    n.startCoroutine("outer");
    // One second of frames covers both waits. The marks should fall at 0, 0.5, 0.5, 0.75 and 0.75
    // s, since b starts at the moment a ends.
    for (int i = 0; i < 100; ++i) engine.runFrame(0.01);
    const std::vector<std::string> order{"a.in", "a.out", "b.in", "b.out", "done"};
    ASSERT_EQ(n.marks.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(n.marks[i].first, order[i]);
    EXPECT_NEAR(n.marks[1].second, 0.5, 1e-9);
    EXPECT_NEAR(n.marks[4].second, 0.75, 1e-9) << "chained waits continue from the scheduled wake time";
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

TEST(EngineNesting, StoppingTheOuterSequenceEndsTheNestedOne) {
    Engine engine;
    engine.addScene("A", [](Engine&) {});
    engine.loadScene(0);
    auto& n = engine.createObject("o").addComponent<Nesting>();
    n.startCoroutine("outer");
    // At 0.1 s outer is suspended on inner, which is itself inside its 0.5 s wait, so "a.in" is
    // the only mark made.
    engine.runFrame(0.1);
    n.stopAllCoroutines();
    for (int i = 0; i < 100; ++i) engine.runFrame(0.01);
    ASSERT_EQ(n.marks.size(), 1u);
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

class Thrower : public Behaviour {
public:
    static const ClassInfo& classInfo() {
        static const ClassInfo info = ClassBuilder<Thrower>("Thrower", &Behaviour::classInfo()).build();
        return info;
    }
    const ClassInfo& type() const override { return classInfo(); }

protected:
    // Throws in every frame, so the engine has to catch it again each time and not just once.
    void update() override { throw std::runtime_error("broken update"); }
};

TEST(EngineGuards, AFailingHookIsLoggedAndTheFrameGoesOn) {
    journal().clear();
    Log::clearCapture();
    Engine engine;
    engine.addScene("A", [](Engine& e) {
        e.createObject("bad").addComponent<Thrower>();
        e.createObject("good").addComponent<Recorder>().label = "g";
    });
    engine.loadScene(0);
    engine.runFrame(0.1);
    engine.runFrame(0.1);
    int updates = 0;
    for (auto& l : journal()) updates += l == "g.update";
    // One update for each frame: the exception neither cost g its turn nor got out of runFrame.
    // The log line joins the exception's text with the name of the object in brackets.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(Log::contains("Exception: broken update (bad)"));
}

}  // namespace
}  // namespace rl::test
