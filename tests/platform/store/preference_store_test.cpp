/*
 * Checks that integers and strings set through PreferenceStore read back from memory and survive a
 * close, a flush, an abandon and a killed process. The usual path is to open a scratch folder
 * expecting Created, set values, end the store in some way, then open the folder again expecting
 * Opened and compare. The order matters: an open store holds a lock on its folder, so it has to be
 * closed, abandoned or killed before another can open there. kRows, setRow and expectRow give
 * several tests the same edge values.
 */
#include "platform/store/preference_store.h"
#include "platform/store/store_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace rl {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Google Test builds a new fixture object for each test, so each one gets its own m_dir and its
// first open there can expect Created rather than Opened.
class StoreTest : public ::testing::Test {
protected:
    // Opens a store on the scratch folder and checks the status it reports.
    static void openExpecting(PreferenceStore& store, const fs::path& dir, OpenStatus expected) {
        const auto report = store.open(dir);
        ASSERT_EQ(report.status, expected) << report.message << " / " << report.detail;
        // Plain successes such as Created and Opened must carry a message too, not just the
        // failures.
        ASSERT_FALSE(report.message.empty());
    }

    TempDir m_dir;
};

using Value = std::variant<std::int32_t, std::string>;
// The alternative held in value decides the kind: a bare 0 is stored as an integer, while
// std::string() is a stored string that happens to be empty. A string with a NUL inside needs its
// length given, as in std::string("a\0b", 3), because the literal alone would stop at "a".
struct Row {
    std::string key;
    Value value;
};

// Values at the edges of what a row can hold.
const std::vector<Row> kRows = {
    {"zero", 0},
    {"TOTALSCORE", 1250},
    {"min", std::numeric_limits<std::int32_t>::min()},
    {"max", std::numeric_limits<std::int32_t>::max()},
    {"minusOne", -1},
    {"empty", std::string()},
    {"LastRewardTime", std::string("2026-12-23T10:15:00.0000000+00:00")},
    {"utf8", std::string("Sch\xc3\xb6n \xe2\x9c\x93")},
    {"withNul", std::string("a\0b", 3)},
    {"long", std::string(100000, 'q')},
    {"", std::string("the empty name is a key too")},
    {"jeep1color0", 3},
};

// get_if gives null when the row holds a string, so std::get in the else branch cannot throw. A
// third alternative in Value would break that and need its own branch here.
void setRow(PreferenceStore& store, const Row& row) {
    if (const auto* number = std::get_if<std::int32_t>(&row.value)) {
        store.setInt(row.key, *number);
    } else {
        store.setString(row.key, std::get<std::string>(row.value));
    }
}

// Reads the key as both kinds, since the wrong kind must give the default and not a converted
// value. The hasKey check carries the "zero" and "empty" rows: a missing key reads 0 and "" as
// well, so the values alone would not show that they were stored.
void expectRow(const PreferenceStore& store, const Row& row) {
    SCOPED_TRACE("key '" + row.key + "'");
    EXPECT_TRUE(store.hasKey(row.key));
    if (const auto* number = std::get_if<std::int32_t>(&row.value)) {
        EXPECT_EQ(store.getInt(row.key), *number);
        EXPECT_EQ(store.getString(row.key), "");  // an integer reads "" as a string
    } else {
        EXPECT_EQ(store.getString(row.key), std::get<std::string>(row.value));
        EXPECT_EQ(store.getInt(row.key), 0);  // a string reads 0 as an integer
    }
}

TEST_F(StoreTest, MissingKeysReadZeroAndEmpty) {
    PreferenceStore store;
    openExpecting(store, m_dir.path(), OpenStatus::Created);
    EXPECT_EQ(store.getInt("UNLOCKLEVELS"), 0);
    EXPECT_EQ(store.getString("instruction"), "");
    // Checked after the reads above, so it also shows that reading a missing key does not create
    // it.
    EXPECT_FALSE(store.hasKey("UNLOCKLEVELS"));
    EXPECT_TRUE(store.keys().empty());
    EXPECT_TRUE(store.healthy());
    // Opening alone makes the database file; nothing has been set yet.
    EXPECT_TRUE(fs::is_regular_file(m_dir.path() / "prefs.db"));
}

TEST_F(StoreTest, ValuesRoundTripInMemoryAndAcrossRelaunch) {
    // Declared outside the block so that the key list outlives the first store and can be compared
    // with what the second one loads.
    std::vector<std::string> names;
    {
        PreferenceStore store;
        openExpecting(store, m_dir.path(), OpenStatus::Created);
        for (const auto& row : kRows) setRow(store, row);
        for (const auto& row : kRows) expectRow(store, row);
        store.close();
        // Values stay readable after close.
        expectRow(store, kRows[1]);
        names = store.keys();
    }
    PreferenceStore relaunched;
    openExpecting(relaunched, m_dir.path(), OpenStatus::Opened);
    for (const auto& row : kRows) expectRow(relaunched, row);
    EXPECT_EQ(relaunched.keys(), names);
    EXPECT_EQ(names.size(), kRows.size());
    // The order is plain byte order: "" comes first, and "TOTALSCORE" sorts before "empty" because
    // capitals precede small letters.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(StoreTest, ChangingKindReplacesTheValue) {
    {
        PreferenceStore store;
        openExpecting(store, m_dir.path(), OpenStatus::Created);
        store.setInt("SOUND", 5);
        store.setString("SOUND", "off");
        // The string replaced the 5, so the integer read falls back to 0 and not to the earlier
        // number.
        EXPECT_EQ(store.getInt("SOUND"), 0);
        store.setString("flag", "x");
        store.setInt("flag", 0);  // the same int a missing key reads, but now stored as an int
        EXPECT_EQ(store.getString("flag"), "");
    }
    // The kind has to be saved along with the value, so both keys are checked again after a
    // reload.
    PreferenceStore store;
    openExpecting(store, m_dir.path(), OpenStatus::Opened);
    expectRow(store, {"SOUND", std::string("off")});
    expectRow(store, {"flag", 0});
}

TEST_F(StoreTest, HandlesResolveOnceAndStayValid) {
    PreferenceStore store;
    // Handles made before open and by either kind share the name's slot.
    const IntKey coins = store.intKey("TOTALSCORE");
    const StrKey coinsAsText = store.strKey("TOTALSCORE");
    EXPECT_EQ(coins.index, coinsAsText.index);
    EXPECT_EQ(store.intKey("TOTALSCORE").index, coins.index);
    EXPECT_NE(store.intKey("stars0").index, coins.index);
    EXPECT_FALSE(store.hasKey("TOTALSCORE"));  // resolving a handle stores nothing

    openExpecting(store, m_dir.path(), OpenStatus::Created);
    store.setInt(coins, 700);
    EXPECT_EQ(store.getInt(coins), 700);
    EXPECT_EQ(store.getInt("TOTALSCORE"), 700);
    EXPECT_EQ(store.getString(coinsAsText), "");
    // The name "stars0" was resolved to a handle above but never set, so it has a slot and still
    // does not appear among the keys.
    EXPECT_EQ(store.keys(), std::vector<std::string>{"TOTALSCORE"});

    // The same object reopened: old handles read the reloaded values.
    store.close();
    // Loading must keep the slots that earlier handles point to; if names were numbered afresh,
    // coins could read another key's value.
    openExpecting(store, m_dir.path(), OpenStatus::Opened);
    EXPECT_EQ(store.getInt(coins), 700);
    store.setInt(coins, 701);
    EXPECT_EQ(store.getInt("TOTALSCORE"), 701);

    // A handle that no name produced reads nothing and cannot be written.
    const IntKey foreign{12345};
    // Only two names have been resolved, so index 12345 lies far outside the slots. Reads treat
    // such a handle like a missing key, while writes throw. The store is open here, so the
    // exceptions come from the handle and not from the closed-store check.
    EXPECT_EQ(store.getInt(foreign), 0);
    EXPECT_EQ(store.getString(StrKey{12345}), "");
    EXPECT_EQ(store.getInt(IntKey{}), 0);
    EXPECT_THROW(store.setInt(foreign, 1), std::out_of_range);
    EXPECT_THROW(store.setString(StrKey{}, "x"), std::out_of_range);
}

TEST_F(StoreTest, SetsNeedAnOpenStore) {
    PreferenceStore store;
    EXPECT_THROW(store.setInt("TOTALSCORE", 1), std::logic_error);
    openExpecting(store, m_dir.path(), OpenStatus::Created);
    store.setInt("TOTALSCORE", 1);
    store.close();
    EXPECT_FALSE(store.isOpen());
    EXPECT_THROW(store.setString("instruction", "completed"), std::logic_error);
    // Closing blocks sets but keeps the loaded values, and the refused set did not disturb them.
    EXPECT_EQ(store.getInt("TOTALSCORE"), 1);
}

TEST_F(StoreTest, SettingTheHeldValueWritesNothing) {
    PreferenceStore store;
    openExpecting(store, m_dir.path(), OpenStatus::Created);
    // SQLite appends the pages of a commit to the WAL, so a growing file shows that something was
    // written. This holds only while no checkpoint runs in between, so do not add a flush or a
    // close between the two size checks.
    const auto wal = m_dir.path() / "prefs.db-wal";
    store.setInt("TOTALSCORE", 10);
    store.setString("name", "jeep");
    const auto before = fs::file_size(wal);
    store.setInt("TOTALSCORE", 10);
    store.setString("name", "jeep");
    EXPECT_EQ(fs::file_size(wal), before);
    // The counter-check: a value that really changed does grow the file, so the equal sizes above
    // mean something.
    store.setInt("TOTALSCORE", 11);
    EXPECT_GT(fs::file_size(wal), before);
}

TEST_F(StoreTest, FlushPutsEverythingInTheDatabaseFile) {
    PreferenceStore store;
    openExpecting(store, m_dir.path(), OpenStatus::Created);
    for (const auto& row : kRows) setRow(store, row);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(fs::file_size(m_dir.path() / "prefs.db-wal"), 0u);

    // The database file alone, without its WAL, holds every value.
    TempDir copy;
    // The copy goes to a folder of its own because the first store is still open and holds the
    // lock on m_dir.
    fs::copy_file(m_dir.path() / "prefs.db", copy.path() / "prefs.db");
    PreferenceStore fromCopy;
    openExpecting(fromCopy, copy.path(), OpenStatus::Opened);
    for (const auto& row : kRows) expectRow(fromCopy, row);
}

TEST_F(StoreTest, AbandonLikeACrashKeepsEveryCommittedSet) {
    {
        PreferenceStore store;
        openExpecting(store, m_dir.path(), OpenStatus::Created);
        for (const auto& row : kRows) setRow(store, row);
        // kRows has already stored 1250 under this key, so the WAL holds two commits for it and
        // reading it back must end with the later one.
        store.setInt("TOTALSCORE", 1300);  // an overwrite: the last value must win
        store.abandon();
        EXPECT_FALSE(store.isOpen());
    }
    // Nothing was checkpointed: the sets live only in the WAL a killed process leaves.
    ASSERT_TRUE(fs::exists(m_dir.path() / "prefs.db-wal"));
    EXPECT_GT(fs::file_size(m_dir.path() / "prefs.db-wal"), 0u);

    PreferenceStore store;
    openExpecting(store, m_dir.path(), OpenStatus::Opened);
    for (const auto& row : kRows) {
        // The row still expects 1250, so this key is left out here and checked on its own below.
        if (row.key != "TOTALSCORE") expectRow(store, row);
    }
    EXPECT_EQ(store.getInt("TOTALSCORE"), 1300);
}

// Also for a throwaway store, which never syncs: a killed process still leaves every commit.
TEST_F(StoreTest, KillNineRightAfterASetLosesNothing) {
    for (const bool durable : {true, false}) {
        SCOPED_TRACE(durable ? "durable" : "throwaway");
        TempDir scratch;
        const auto dir = scratch.path();
        // The store is opened inside the child, so that the lock and the database connection
        // belong to the process that gets killed.
        test::SleepingChild child([&] {
            PreferenceStore store;
            store.setDurable(durable);
            if (!store.open(dir).usable()) return false;
            store.setInt("TOTALSCORE", 4321);
            store.setString("LastRewardTime", "2026-12-23T10:15:00");
            store.setInt("TOTALSCORE", 4322);
            return true;  // killed while the store is open, before any close or checkpoint
        });
        // Wait for the sets before killing; a kill that came earlier would leave nothing to check.
        ASSERT_TRUE(child.ready());
        child.kill();

        PreferenceStore store;
        openExpecting(store, dir, OpenStatus::Opened);  // the dead child's lock is gone
        EXPECT_EQ(store.getInt("TOTALSCORE"), 4322);
        EXPECT_EQ(store.getString("LastRewardTime"), "2026-12-23T10:15:00");
    }
}

TEST_F(StoreTest, AThrowawayStoreStillFlushesIntoItsFile) {
    PreferenceStore store;
    store.setDurable(false);
    openExpecting(store, m_dir.path(), OpenStatus::Created);
    for (const auto& row : kRows) setRow(store, row);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(fs::file_size(m_dir.path() / "prefs.db-wal"), 0u);
    store.close();

    // This store keeps the default durability: a file written by a throwaway store opens like any
    // other.
    PreferenceStore again;
    openExpecting(again, m_dir.path(), OpenStatus::Opened);
    for (const auto& row : kRows) expectRow(again, row);
}

TEST_F(StoreTest, ASecondGameOnTheSameStoreIsRefused) {
    const auto dir = m_dir.path();
    test::SleepingChild other([&] {
        static PreferenceStore store;  // kept open until the child is killed
        if (!store.open(dir).usable()) return false;
        store.setInt("TOTALSCORE", 90);
        return true;
    });
    ASSERT_TRUE(other.ready());

    PreferenceStore store;
    const auto report = store.open(dir);
    EXPECT_EQ(report.status, OpenStatus::Locked);
    EXPECT_FALSE(report.usable());
    EXPECT_NE(report.message.find("Another copy of the game"), std::string::npos) << report.message;
    EXPECT_NE(report.message.find(dir.string()), std::string::npos) << report.message;
    EXPECT_FALSE(store.isOpen());
    // A refused open leaves the store closed, so a set throws and cannot touch the other game's
    // data.
    EXPECT_THROW(store.setInt("TOTALSCORE", 1), std::logic_error);

    other.kill();
    // The same object may try again after Locked. It then reads the 90 that the killed child had
    // committed.
    openExpecting(store, dir, OpenStatus::Opened);
    EXPECT_EQ(store.getInt("TOTALSCORE"), 90);
}

TEST_F(StoreTest, TheLockIsHeldUntilCloseOrAbandon) {
    PreferenceStore first;
    PreferenceStore second;
    openExpecting(first, m_dir.path(), OpenStatus::Created);
    // Both stores live in one process here, so the lock has to work between objects and not just
    // between processes.
    EXPECT_EQ(second.open(m_dir.path()).status, OpenStatus::Locked);
    first.setInt("stars0", 6);
    first.close();
    openExpecting(second, m_dir.path(), OpenStatus::Opened);
    EXPECT_EQ(second.getInt("stars0"), 6);
    EXPECT_EQ(first.open(m_dir.path()).status, OpenStatus::Locked);
    // Abandoning skips the checkpoint but still gives up the lock, as the next open shows.
    second.abandon();
    openExpecting(first, m_dir.path(), OpenStatus::Opened);
}

}  // namespace
}  // namespace rl
