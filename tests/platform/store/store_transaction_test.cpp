// A game action's sets as one unit: committed together, undone together, and never split on the
// disk when it refuses the commit (a full file system in a private mount namespace).
#include "platform/store/store_transaction.h"
#include "platform/store/store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace rl {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// What another process sees on the disk (read with SQLite itself: the store's lock is held).
struct OnDisk {
    bool has = false;
    std::int32_t coins = 0;
    std::int32_t owned = 0;
};

OnDisk readBack(const fs::path& dir) {
    OnDisk seen;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, ivalue FROM prefs", -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (key == "coins") seen.coins = sqlite3_column_int(stmt, 1);
            if (key == "owned") {
                seen.has = true;
                seen.owned = sqlite3_column_int(stmt, 1);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return seen;
}

TEST(StoreTransactionTest, ReadsInsideSeeTheSetsAndTheCommitWritesThemAll) {
    TempDir dir;
    PreferenceStore store;
    store.open(dir.path());
    store.setInt("coins", 900);
    {
        StoreTransaction purchase(store);
        store.setInt("owned", 1);
        store.setInt("coins", store.getInt("coins") - 500);
        EXPECT_EQ(store.getInt("coins"), 400);
        {
            StoreTransaction inner(store);  // joins the outer one
            store.setString("chosen", "red");
            EXPECT_TRUE(inner.commit());
        }
        // Nothing of it reached the disk yet: a crash here loses the action whole.
        const OnDisk before = readBack(dir.path());
        EXPECT_FALSE(before.has);
        EXPECT_EQ(before.coins, 900);
        EXPECT_TRUE(purchase.commit());
    }
    const OnDisk after = readBack(dir.path());
    EXPECT_EQ(after.coins, 400);
    EXPECT_EQ(after.owned, 1);
    store.close();
    PreferenceStore again;
    again.open(dir.path());
    EXPECT_EQ(again.getString("chosen"), "red");
}

// Every way a scope can end without its action: an explicit rollback, an inner rollback that
// dooms the outer action, an exception leaving the scope.
TEST(StoreTransactionTest, AnActionThatDoesNotFinishLeavesNothingInMemoryOrOnDisk) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> act;
    };
    const Case cases[] = {
        {"rollback",
         [](PreferenceStore& s) {
             StoreTransaction t(s);
             s.setInt("owned", 1);
             s.setInt("coins", 0);
             t.rollback();
         }},
        {"inner_rollback",
         [](PreferenceStore& s) {
             StoreTransaction t(s);
             s.setInt("coins", 0);
             {
                 StoreTransaction inner(s);
                 s.setInt("owned", 1);
                 inner.rollback();
             }
             EXPECT_FALSE(t.commit());
         }},
        {"exception",
         [](PreferenceStore& s) {
             try {
                 StoreTransaction t(s);
                 s.setInt("owned", 1);
                 s.setInt("coins", 0);
                 throw std::runtime_error("the handler failed half way");
             } catch (const std::runtime_error&) {
             }
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        PreferenceStore store;
        store.open(dir.path());
        store.setInt("coins", 900);
        c.act(store);
        EXPECT_FALSE(store.inTransaction()) << c.name;
        EXPECT_EQ(store.getInt("coins"), 900) << c.name;
        EXPECT_FALSE(store.hasKey("owned")) << c.name << ": a key new in the action is gone again";
        store.close();
        const OnDisk disk = readBack(dir.path());
        EXPECT_EQ(disk.coins, 900) << c.name;
        EXPECT_FALSE(disk.has) << c.name;
    }
}

// The disk fills before the action's commit: the file holds none of it, the player is told once,
// the game plays on with the action whole in memory, and the next write with room saves it all.
TEST(StoreTransactionTest, ACommitTheFullDiskRefusesLeavesTheFileWithoutAnyOfIt) {
    TempDir dir;
    const auto outcome = test::runInChild([&]() -> std::string {
        if (auto error = test::enterPrivateMounts(); !error.empty()) return error;
        const fs::path prefs = dir.path() / "prefs";
        fs::create_directories(prefs);
        if (auto error = test::mountTinyDisk(prefs, 256 * 1024); !error.empty()) return error;
        std::string failures;
        auto check = [&](bool ok, const std::string& what) {
            if (!ok) failures += what + "\n";
        };
        PreferenceStore store;
        std::vector<std::string> told;
        store.onFault = [&](const std::string& line) { told.push_back(line); };
        store.open(prefs);
        store.setInt("coins", 900);
        store.flush();
        // Fill every byte left, then try the purchase.
        const int fd = ::open((prefs / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
        bool saved = true;
        {
            StoreTransaction purchase(store);
            // A value large enough to need pages the WAL does not have yet.
            store.setString("note", std::string(20000, 'n'));
            store.setInt("owned", 1);
            store.setInt("coins", store.getInt("coins") - 500);
            saved = purchase.commit();
        }
        check(!saved, "the full disk took the purchase");
        check(store.getInt("coins") == 400 && store.getInt("owned") == 1, "memory lost part of the purchase");
        check(told.size() == 1, "told " + std::to_string(told.size()) + " times");
        const OnDisk disk = readBack(prefs);
        check(disk.coins == 900 && !disk.has, "the disk holds part of the purchase");

        fs::remove(prefs / "filler");
        store.setInt("other", 1);  // the next write saves everything, the purchase with it
        check(store.healthy(), "still failing: " + store.lastFault());
        store.close();
        const OnDisk later = readBack(prefs);
        check(later.coins == 400 && later.owned == 1, "not saved once there was room: " + store.lastFault());
        return failures;
    });
    if (outcome.skipped) GTEST_SKIP() << outcome.text;
    EXPECT_EQ(outcome.text, "");
}

TEST(StoreTransactionTest, AStorePlayingFromMemoryKeepsTheActionWholeAndSavesItLater) {
    TempDir dir;
    const auto outcome = test::runInChild([&]() -> std::string {
        if (auto error = test::enterPrivateMounts(); !error.empty()) return error;
        const fs::path prefs = dir.path() / "prefs";
        fs::create_directories(prefs);
        {
            PreferenceStore first;
            first.open(prefs);
            first.setInt("coins", 900);
        }
        if (auto error = test::bindReadOnly(prefs); !error.empty()) return error;
        std::string failures;
        PreferenceStore store;
        const OpenReport report = store.open(prefs);
        if (report.status != OpenStatus::MemoryOnly) return "not memory-only: " + report.message;
        {
            StoreTransaction purchase(store);
            store.setInt("owned", 1);
            store.setInt("coins", store.getInt("coins") - 500);
            purchase.commit();
        }
        if (store.getInt("coins") != 400 || store.getInt("owned") != 1)
            failures += "the action was not kept\n";
        if (auto error = test::remountWritable(prefs); !error.empty()) return error;
        store.setInt("other", 1);  // the next write saves everything
        store.close();
        const OnDisk saved = readBack(prefs);
        if (saved.coins != 400 || saved.owned != 1) failures += "not saved once writable\n";
        return failures;
    });
    if (outcome.skipped) GTEST_SKIP() << outcome.text;
    EXPECT_EQ(outcome.text, "");
}

}  // namespace
}  // namespace rl
