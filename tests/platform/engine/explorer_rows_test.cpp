// The scene explorer's reading: the scene tree in order, fields through the class tables, the waiting
// work soonest first, and the store's keys.

#include "engine_test_support.h"

#include "platform/engine/explorer_rows.h"
#include "platform/store/preference_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace rl::test {
namespace {

// Sun is a second root and must come after Hud's whole subtree, so the depth returns from 2 to 0.
// Pedal is hidden but still gets a row, marked as inactive.
TEST(ExplorerRows, TheTreeComesRootFirstWithItsChildrenBelow) {
    Engine engine;
    GameObject& hud = engine.createObject("Hud");
    GameObject& gas = engine.createObject("Gas", &hud);
    engine.createObject("Pedal", &gas).setActive(false);
    engine.createObject("Sun").setTag("Light");
    gas.addComponent<Recorder>();
    engine.runFrame(0.0);
    const std::vector<ObjectRow> rows = sceneRows(engine);
    // The loop below indexes up to 3, so a wrong count has to end the test here.
    ASSERT_EQ(rows.size(), 4u);
    const char* names[] = {"Hud", "Gas", "Pedal", "Sun"};
    const int depths[] = {0, 1, 2, 0};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, names[i]);
        EXPECT_EQ(rows[i].depth, depths[i]);
    }
    EXPECT_FALSE(rows[2].active);
    EXPECT_EQ(rows[3].tag, "Light");
    ASSERT_EQ(rows[1].components.size(), 1u);
    EXPECT_EQ(rows[1].components[0], "Recorder");
    engine.shutdown();
}

TEST(ExplorerRows, FieldsAndWaitingWorkReadThroughTheClassTables) {
    Engine engine;
    GameObject& o = engine.createObject("Clock");
    auto& r = o.addComponent<Recorder>();
    r.label = "tick";
    r.counter = 7;
    engine.runFrame(0.0);

    std::vector<FieldRow> fields = fieldRows(r);
    // A field that is absent gives "(missing)", so the failure message tells it from an empty
    // value. The rows were read once, after label and counter had been set.
    auto value = [&](const std::string& name) {
        for (const FieldRow& f : fields)
            if (f.name == name) return f.value;
        return std::string("(missing)");
    };
    EXPECT_EQ(value("label"), "\"tick\"");
    EXPECT_EQ(value("counter"), "7");

    // Queued first but due last: ping waits 2 s and ticker 0.4 s, so the list has to be ordered by
    // due time and not by the order of the calls.
    r.invoke("ping", 2.0);
    r.startCoroutine("ticker");  // waits 0.4 s
    const std::vector<PendingWork> work = engine.scheduler().pending();
    ASSERT_EQ(work.size(), 2u);
    EXPECT_TRUE(work[0].sequence) << "the sequence wakes first";
    EXPECT_EQ(work[0].name, "ticker");
    EXPECT_EQ(work[1].name, "ping");
    EXPECT_EQ(work[1].owner, "Clock");
    // dueAt is a point on the engine's clock, so the current time is taken off to get the delay
    // back.
    EXPECT_NEAR(work[1].dueAt - engine.time().time, 2.0, 1e-9);
    r.cancelInvoke("ping");
    EXPECT_EQ(engine.scheduler().pending().size(), 1u) << "a cancelled call is not waiting";
    engine.shutdown();
}

TEST(ExplorerRows, TheStoreShowsEveryKeyWithItsValue) {
    const TempDir scratch{"rl-explorer"};
    const std::string folder = scratch.path().string();
    {
        PreferenceStore store;
        store.open(folder);
        store.setInt("TOTALCOINS", 250);
        store.setString("LastRewardTime", "2026-12-26 05:00");
        const std::vector<StoreRow> rows = storeRows(store);
        ASSERT_EQ(rows.size(), 2u);
        // The keys come out sorted, not in the order they were set. Strings are shown in quotes
        // and numbers without, so the kind of value can be seen.
        EXPECT_EQ(rows[0].key, "LastRewardTime");
        EXPECT_EQ(rows[0].value, "\"2026-12-26 05:00\"");
        EXPECT_EQ(rows[1].key, "TOTALCOINS");
        EXPECT_EQ(rows[1].value, "250");
    }
}

}  // namespace
}  // namespace rl::test
