// Disk faults, made real in a private mount namespace: tests run as root, and root writes through
// file permissions, so only a read-only mount or a full file system can refuse a write.
#include "platform/store/preference_store.h"
#include "platform/store/store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace rl {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Collects failures in a child, where the test framework's assertions would go unreported.
class Checks {
public:
    // Records a failure and carries on, so one run of the child shows them all. An empty result
    // means that the checks passed, which is what expectChild compares against. The message is
    // built even when ok is true, so it must be valid to evaluate in either case.
    void operator()(bool ok, const std::string& what) {
        if (!ok) m_failures += what + "\n";
    }
    const std::string& failures() const { return m_failures; }

private:
    std::string m_failures;
};

// GTEST_SKIP returns from this function only. A caller with more to do after the child must test
// IsSkipped itself, or it would check a folder that the child never worked on.
void expectChild(const test::ChildOutcome& outcome) {
    if (outcome.skipped) GTEST_SKIP() << outcome.text;
    EXPECT_EQ(outcome.text, "");
}

// An empty leave means that no store was made before the folder became read-only, and hadProgress
// must then be false, since it decides whether saved values are expected. The names are used
// unchanged as test names, so they may hold only letters, digits and underscores.
struct ReadOnlyCase {
    const char* name;
    std::function<void(PreferenceStore&)> leave;  // how the last game left the store
    bool hadProgress;
};

// Failures name the case, not its bytes.
void PrintTo(const ReadOnlyCase& param, std::ostream* out) { *out << param.name; }

const std::vector<ReadOnlyCase> kReadOnly = {
    {"closed_cleanly", [](PreferenceStore& store) { store.close(); }, true},
    {"left_by_a_crash", [](PreferenceStore& store) { store.abandon(); }, true},
    {"never_made", nullptr, false},
};

class ReadOnlyFolderTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyFolderTest, PlaysOnFromMemoryAndSavesWhenTheFolderIsWritableAgain) {
    TempDir dir;
    const auto& param = GetParam();
    if (param.leave) {
        PreferenceStore store;
        ASSERT_TRUE(store.open(dir.path()).usable());
        store.setInt("TOTALSCORE", 500);
        store.setString("LastRewardTime", "2026-12-23T10:15:00");
        // Either way of leaving also gives up the lock, which the child needs in order to open the
        // same folder.
        param.leave(store);
    }
    const auto path = dir.path();

    expectChild(test::runInChild([&] {
        // The private namespace has to come first, so that the mounts that follow stay within the
        // child and the parent sees the folder as it was. A setup error is returned as the child's
        // text in place of the collected failures.
        if (auto error = test::enterPrivateMounts(); !error.empty()) return error;
        if (auto error = test::bindReadOnly(path); !error.empty()) return error;
        // Taken before the open, so the comparison further down covers what opening does as well
        // as the sets and the flush.
        const auto before = test::snapshot(path);
        Checks check;

        PreferenceStore store;
        int faults = 0;
        // Installed before the open so that a fault raised while opening would be counted too. The
        // count must stay at 0, because the caller already learns of the problem from the report.
        store.onFault = [&](const std::string&) { ++faults; };
        const auto report = store.open(path);
        check(report.status == OpenStatus::MemoryOnly, "status is not MemoryOnly: " + report.message);
        check(report.message.find(path.string()) != std::string::npos,
              "message names no folder: " + report.message);
        check(!store.healthy() && !store.lastFault().empty(), "the fault is not visible");
        // After a crash the values are still in the WAL, so they have to be read from there even
        // though nothing in the folder can be written.
        if (param.hadProgress) {
            check(store.getInt("TOTALSCORE") == 500, "the saved coins were not loaded: " + report.detail);
            check(store.getString("LastRewardTime") == "2026-12-23T10:15:00",
                  "the saved time was not loaded");
        }

        store.setInt("TOTALSCORE", 650);
        store.setString("instruction", "completed");
        store.setInt("stars0", 6);
        check(store.getInt("TOTALSCORE") == 650 && store.getString("instruction") == "completed",
              "sets did not reach memory");
        check(!store.flush(), "flush claimed success on a read-only folder");
        check(faults == 0, "the open's report was not the only report: " + std::to_string(faults));
        check(test::snapshot(path) == before, "a file in the read-only folder changed");

        if (auto error = test::remountWritable(path); !error.empty()) return error;
        store.setInt("stars1", 5);  // the next set finds the disk back and writes everything
        check(store.healthy(), "the store did not recover: " + store.lastFault());
        check(faults == 0, "recovery reported a fault");
        store.close();
        return check.failures();
    }));
    // Without a completed run in the child there is nothing on disk to compare.
    if (HasFatalFailure() || IsSkipped()) return;

    // The child's checks saw the store's memory. A fresh store in the parent shows what really
    // reached the files.
    PreferenceStore store;
    const auto report = store.open(dir.path());
    ASSERT_EQ(report.status, OpenStatus::Opened) << report.message << " / " << report.detail;
    EXPECT_EQ(store.getInt("TOTALSCORE"), 650);
    EXPECT_EQ(store.getString("instruction"), "completed");
    EXPECT_EQ(store.getInt("stars0"), 6);
    EXPECT_EQ(store.getInt("stars1"), 5);
    // The child never sets this key, so it must have been loaded from the old store and must
    // survive the write-back along with the new values.
    EXPECT_EQ(store.getString("LastRewardTime"), param.hadProgress ? "2026-12-23T10:15:00" : "");
}

INSTANTIATE_TEST_SUITE_P(Stores, ReadOnlyFolderTest, ::testing::ValuesIn(kReadOnly),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ReadOnlyFolder, ADamagedStoreIsNeitherOverwrittenNorLostAndIsSetAsideOnceWritable) {
    TempDir dir;
    const auto path = dir.path();
    test::writeFile(path / "prefs.db", "not a database, and not ours to overwrite");

    expectChild(test::runInChild([&] {
        if (auto error = test::enterPrivateMounts(); !error.empty()) return error;
        if (auto error = test::bindReadOnly(path); !error.empty()) return error;
        Checks check;
        PreferenceStore store;
        const auto report = store.open(path);
        check(report.status == OpenStatus::MemoryOnly, "status is not MemoryOnly: " + report.message);
        check(report.message.find("could not be read") != std::string::npos, "message: " + report.message);
        // Nothing could be renamed yet, so the report must not name a copy that does not exist.
        check(report.setAsidePath.empty(), "claims a set-aside on a read-only folder");
        store.setInt("TOTALSCORE", 40);
        check(store.getInt("TOTALSCORE") == 40, "a set did not reach memory");

        if (auto error = test::remountWritable(path); !error.empty()) return error;
        // This set now has two jobs: the unreadable file must be moved aside before a new database
        // can take its name, and the 40 set earlier must be written along with the 4.
        store.setInt("stars0", 4);
        check(store.healthy(), "the store did not recover: " + store.lastFault());
        store.close();
        return check.failures();
    }));
    if (HasFatalFailure() || IsSkipped()) return;

    PreferenceStore store;
    ASSERT_EQ(store.open(path).status, OpenStatus::Opened);
    EXPECT_EQ(store.getInt("TOTALSCORE"), 40);
    EXPECT_EQ(store.getInt("stars0"), 4);
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(path)) {
        if (entry.path().filename().string().rfind("prefs.db.damaged-", 0) != 0) continue;
        // Counted because the store met the damaged file twice, at the open and again at the
        // recovery, and must leave exactly one copy of it.
        ++asides;
        EXPECT_EQ(test::readFile(entry.path()), "not a database, and not ours to overwrite");
    }
    EXPECT_EQ(asides, 1);
}

// Reads one integer row straight from the file, as a crash right now would leave it.
bool committedInt(const fs::path& file, const char* key, int& value, std::string& integrity) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    value = 0;
    // Each step runs only if the ones before it succeeded, so a failed open or prepare falls
    // through to the cleanup below. sqlite3_finalize accepts the null statement that this can
    // leave.
    ok = ok &&
         sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC) == SQLITE_OK;
    const int rc = ok ? sqlite3_step(stmt) : SQLITE_ERROR;
    if (rc == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    ok = ok && (rc == SQLITE_ROW || rc == SQLITE_DONE);
    sqlite3_finalize(stmt);
    stmt = nullptr;
    integrity.clear();
    if (ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied
        // into the string first.
        integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

// Writes 4096-byte chunks until a write fails. A short write is no failure; the loop goes on and
// the next write reports the error. Only ENOSPC counts as success, so another fault, such as an
// I/O error, is not taken for a full disk.
bool fillDisk(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string chunk(4096, 'f');
    int err = 0;
    for (;;) {
        if (::write(fd, chunk.data(), chunk.size()) < 0) {
            // Saved at once, because the close below may change errno.
            err = errno;
            break;
        }
    }
    ::close(fd);
    return err == ENOSPC;
}

TEST(FullDisk, PlaysOnFromMemoryReportsOnceAndSavesEverythingWhenSpaceReturns) {
    TempDir dir;
    const auto path = dir.path();
    expectChild(test::runInChild([&] {
        if (auto error = test::enterPrivateMounts(); !error.empty()) return error;
        // Room for SQLite's 32 KiB -shm and the big row once the filler is gone.
        if (auto error = test::mountTinyDisk(path, 256 * 1024); !error.empty()) return error;
        Checks check;

        PreferenceStore store;
        std::vector<std::string> faults;
        store.onFault = [&](const std::string& text) { faults.push_back(text); };
        const auto report = store.open(path);
        check(report.status == OpenStatus::Created,
              "the store on the tiny disk was not made: " + report.detail);
        store.setInt("TOTALSCORE", 100);
        store.setString("name", "jeep");
        check(store.healthy(), "a set failed with space left: " + store.lastFault());

        if (!fillDisk(path / "filler")) return std::string("could not fill the disk");
        // The value is much larger than one page, so its commit needs new disk space. A small set
        // might still fit into space the store's files already own and succeed.
        const std::string big(32 * 1024, 'z');
        store.setString("big", big);
        check(!store.healthy(), "a 32 KiB set on a full disk did not fail");
        check(faults.size() == 1, "faults reported: " + std::to_string(faults.size()));
        // The emptiness test comes first so that faults[0] is not read when no fault was reported.
        check(!faults.empty() && faults[0].find(path.string()) != std::string::npos,
              "the report names no folder");
        check(store.lastFault().find("full") != std::string::npos,
              "the fault is not 'full': " + store.lastFault());
        check(store.getString("big") == big, "the failed set did not reach memory");

        store.setInt("TOTALSCORE", 200);
        check(store.getInt("TOTALSCORE") == 200, "a set while full did not reach memory");
        check(!store.flush(), "flush claimed success on a full disk");
        // The report marks the change from healthy to failing. A second failed set and a failed
        // flush must not repeat it, or the player would be told again at each set.
        check(faults.size() == 1, "a fault was reported twice");

        // The file holds the last committed state, whole: what a crash now would leave.
        int coins = 0;
        std::string integrity;
        check(committedInt(path / "prefs.db", "TOTALSCORE", coins, integrity), "the file cannot be read");
        // 100 is the last value committed before the disk filled up; the 200 exists only in memory
        // so far.
        check(coins == 100, "committed coins on disk: " + std::to_string(coins));
        check(integrity == "ok", "integrity on disk: " + integrity);

        fs::remove(path / "filler");
        store.setInt("stars0", 4);  // the next set writes all of memory back
        check(store.healthy(), "the store did not recover: " + store.lastFault());
        check(faults.size() == 1, "recovery reported a fault");
        // Gives up the lock so that the second store can open the same folder.
        store.close();

        // Reopened inside the child, because the tiny disk is mounted only in its namespace and
        // the parent would find an ordinary folder in its place.
        PreferenceStore relaunched;
        const auto again = relaunched.open(path);
        check(again.status == OpenStatus::Opened, "reopen: " + again.message + " / " + again.detail);
        check(relaunched.getInt("TOTALSCORE") == 200, "coins set while full were lost");
        check(relaunched.getString("big") == big, "the string set while full was lost");
        // These two keys sit at either end of the fault: "name" was committed before it and
        // "stars0" was the set that ended it. Writing all of memory back must neither drop the old
        // one nor miss the new one.
        check(relaunched.getString("name") == "jeep" && relaunched.getInt("stars0") == 4,
              "other keys were lost");
        return check.failures();
    }));
}

}  // namespace
}  // namespace rl
