/*
 * Damages a store folder in many ways, then checks that opening it moves the old files aside and
 * starts an empty, working store in their place. Each entry of kDamage prepares a folder with the
 * helpers; a snapshot taken before the open is then compared with one taken after it, name by name
 * and, except for the -shm, byte by byte. The kNames table calls setAsideDamaged directly with a
 * fixed time, so the choice of a free name can be checked without opening a store. Two plain tests
 * between them cover a zero-byte file and two damages in a row.
 */
#include "platform/store/preference_store.h"
#include "platform/store/set_aside.h"
#include "platform/store/store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace rl {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A store big enough to span many pages, closed cleanly: everything is in prefs.db.
void makeRealStore(const fs::path& dir) {
    PreferenceStore store;
    ASSERT_TRUE(store.open(dir).usable());
    // Writes 600 rows. The strings alone come to 300 * 40 = 12000 bytes, which takes several
    // 4096-byte pages. The letter follows the index: i = 27 gives 27 % 26 = 1, so "name27" holds
    // forty 'b's.
    for (int i = 0; i < 300; ++i) {
        store.setInt("stars" + std::to_string(i), i);
        store.setString("name" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
    }
    store.close();
}

// Runs SQL on DIR/prefs.db directly, to make files our store would never write.
void runSql(const fs::path& dir, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copy the text before sqlite3_free releases it. The result is asserted last, because a failed
    // ASSERT returns at once and would skip closing the database.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

void truncateStore(const fs::path& dir, std::uintmax_t size) {
    makeRealStore(dir);
    // resize_file would pad a smaller file with zeros instead of cutting it, and the case would
    // then test something else.
    ASSERT_GT(fs::file_size(dir / "prefs.db"), size);
    fs::resize_file(dir / "prefs.db", size);
}

// Inverts all eight bits of one byte, so the byte is sure to change whatever it held. The offset
// must lie inside the file, as the index is not checked. Pass makeStore = false to damage the
// files already in the folder.
void flipStore(const fs::path& dir, std::size_t offset, bool makeStore = true) {
    if (makeStore) makeRealStore(dir);
    auto bytes = test::readFile(dir / "prefs.db");
    bytes[offset] = static_cast<char>(~bytes[offset]);
    test::writeFile(dir / "prefs.db", bytes);
}

std::string randomBytes(std::size_t size) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20261223);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// damage receives an empty folder and leaves it in the state to be opened. newerFormat picks the
// phrase expected in the report, "newer version" instead of "could not be read". The name also
// becomes the test's name, so two names must still differ once spaces and signs have turned into
// underscores.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool newerFormat = false;
};

// Failures name the case, not its bytes.
void PrintTo(const DamageCase& param, std::ostream* out) { *out << param.name; }

// A case may leave only entries whose names begin with "prefs.db", plus prefs.lock, which the test
// deletes. Any other name fails the prefix check in the comparison.
const std::vector<DamageCase> kDamage = {
    {"garbage", [](const fs::path& dir) { test::writeFile(dir / "prefs.db", randomBytes(8192)); }},
    {"a few bytes", [](const fs::path& dir) { test::writeFile(dir / "prefs.db", "prefs\n"); }},
    {"truncated in the header", [](const fs::path& dir) { truncateStore(dir, 50); }},
    {"truncated after the header", [](const fs::path& dir) { truncateStore(dir, 100); }},
    {"truncated to one page", [](const fs::path& dir) { truncateStore(dir, 4096); }},
    {"truncated mid page", [](const fs::path& dir) { truncateStore(dir, 3 * 4096 + 1000); }},
    {"truncated to half",
     [](const fs::path& dir) {
         // Half is taken from the real size, so the cut still falls inside the data if
         // makeRealStore comes to write more or less.
         makeRealStore(dir);
         fs::resize_file(dir / "prefs.db", fs::file_size(dir / "prefs.db") / 2);
     }},
    {"flipped magic", [](const fs::path& dir) { flipStore(dir, 3); }},
    {"flipped page size", [](const fs::path& dir) { flipStore(dir, 16); }},
    {"flipped page type of the schema page", [](const fs::path& dir) { flipStore(dir, 100); }},
    {"flipped page type of the table root", [](const fs::path& dir) { flipStore(dir, 4096); }},
    {"newer format",
     [](const fs::path& dir) {
         // The data stays readable and only the version number is raised, so the player must be
         // told about a newer version and not about damage.
         makeRealStore(dir);
         runSql(dir, "PRAGMA user_version = 2");
     },
     true},
    {"a folder in place of the file",
     [](const fs::path& dir) {
         fs::create_directory(dir / "prefs.db");
         test::writeFile(dir / "prefs.db" / "inside.txt", "keep me");
     }},
    {"wrong columns",
     [](const fs::path& dir) { runSql(dir, "CREATE TABLE prefs (a, b); PRAGMA user_version = 1"); }},
    {"someone else's tables", [](const fs::path& dir) { runSql(dir, "CREATE TABLE scores (who, points)"); }},
    {"an extra table beside ours",
     [](const fs::path& dir) {
         // All our rows are intact here, yet one table too many is enough for the file to be set
         // aside.
         makeRealStore(dir);
         runSql(dir, "CREATE TABLE extra (x)");
     }},
    {"an integer too wide",
     [](const fs::path& dir) {
         // 5000000000 does not fit in 32 bits. Cut to size it would read as 705032704, a plausible
         // but wrong number, so the store must be refused and not narrowed.
         makeRealStore(dir);
         runSql(dir, "UPDATE prefs SET ivalue = 5000000000 WHERE key = 'stars7'");
     }},
    {"a WAL without its database",
     [](const fs::path& dir) {
         // A zero-byte prefs.db on its own counts as a new store. Here the WAL beside it still
         // holds the set, so the pair has to be kept as damage.
         PreferenceStore store;
         ASSERT_TRUE(store.open(dir).usable());
         store.setInt("TOTALSCORE", 5);
         store.abandon();
         test::writeFile(dir / "prefs.db", "");
     }},
    {"damaged with a WAL and -shm beside it",
     [](const fs::path& dir) {
         makeRealStore(dir);
         PreferenceStore store;
         ASSERT_TRUE(store.open(dir).usable());
         store.setInt("stars3", 5);
         store.abandon();
         ASSERT_TRUE(fs::exists(dir / "prefs.db-shm"));
         // Passing false matters: makeRealStore would open the folder again and disturb the WAL
         // and -shm that this case has just left behind.
         flipStore(dir, 3, false);
     }},
};

class DamagedStoreTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStoreTest, IsSetAsideIntactAndAFreshStoreWorks) {
    TempDir dir;
    // An ASSERT that fails inside a damage function returns only from that function. This wrapper
    // ends the test as well, so a half-made case is not opened.
    ASSERT_NO_FATAL_FAILURE(GetParam().damage(dir.path()));
    // The lock file is no part of the player's data and does not move with it. Left in the
    // snapshot, it would fail the prefix check below.
    fs::remove(dir.path() / "prefs.lock");
    const auto before = test::snapshot(dir.path());

    PreferenceStore store;
    const auto report = store.open(dir.path());
    ASSERT_EQ(report.status, OpenStatus::RecoveredFromDamage) << report.message << " / " << report.detail;
    EXPECT_FALSE(report.detail.empty());
    const auto aside = report.setAsidePath;
    EXPECT_EQ(aside.parent_path(), dir.path());
    // No number may follow the time, because the folder held no earlier set-aside copy.
    EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(prefs\.db\.damaged-\d{8}-\d{6})")))
        << aside;
    EXPECT_NE(report.message.find(aside.filename().string()), std::string::npos) << report.message;
    EXPECT_NE(report.message.find(GetParam().newerFormat ? "newer version" : "could not be read"),
              std::string::npos)
        << report.message;

    // Every file that was there is still there under the set-aside name, the data byte for byte.
    // The -shm is SQLite's index of the WAL, rebuilt from it at will: reading may refresh it.
    const auto after = test::snapshot(dir.path());
    const std::string oldName = "prefs.db";
    const std::string newName = aside.filename().string();
    for (const auto& [name, bytes] : before) {
        ASSERT_EQ(name.rfind(oldName, 0), 0u) << name;
        // The suffix is carried over: "prefs.db-wal" gives "-wal", so the file is expected at
        // "prefs.db.damaged-20261223-101500-wal" for that time. SQLite looks for a WAL under the
        // database's name plus "-wal", so the copy stays usable only if the names still match.
        const auto suffix = name.substr(oldName.size());
        const auto moved = newName + suffix;
        ASSERT_TRUE(after.count(moved)) << name << " is not at " << moved;
        if (suffix != "-shm") {
            EXPECT_TRUE(after.at(moved) == bytes) << moved << " changed";
        }
    }

    // The new store starts empty and keeps what is set.
    EXPECT_TRUE(store.keys().empty());
    EXPECT_TRUE(store.healthy());
    store.setInt("TOTALSCORE", 77);
    store.close();
    // Opened, and not a second recovery: the fresh store must itself be a file that the next
    // launch accepts.
    const auto reopened = store.open(dir.path());
    EXPECT_EQ(reopened.status, OpenStatus::Opened) << reopened.message << " / " << reopened.detail;
    EXPECT_EQ(store.getInt("TOTALSCORE"), 77);
    EXPECT_EQ(store.keys().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest, ::testing::ValuesIn(kDamage), [](const auto& row) {
    std::string name = row.param.name;
    // Google Test allows only letters, digits and underscores here, so "a few bytes" becomes
    // "a_few_bytes". The cast is needed because isalnum is undefined for a negative char.
    for (auto& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(DamagedStore, AnEmptyFileIsANewStoreNotDamage) {
    // A zero-byte file holds nothing to lose: SQLite reads it as an empty database.
    TempDir dir;
    test::writeFile(dir.path() / "prefs.db", "");
    PreferenceStore store;
    const auto report = store.open(dir.path());
    EXPECT_EQ(report.status, OpenStatus::Created) << report.message << " / " << report.detail;
    EXPECT_TRUE(report.setAsidePath.empty());
    store.setInt("TOTALSCORE", 3);
    store.close();
    EXPECT_EQ(store.open(dir.path()).status, OpenStatus::Opened);
    EXPECT_EQ(store.getInt("TOTALSCORE"), 3);
    // Looks at the folder as well as the report, so a rename that was not reported would show.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
}

TEST(DamagedStore, TwoDamagesInARowKeepBothCopies) {
    TempDir dir;
    std::vector<fs::path> asides;
    // Both rounds can fall within the same second, when the time alone would give one name twice.
    // The second copy then needs a number and must not replace the first.
    for (const char* bytes : {"first damage", "second damage"}) {
        test::writeFile(dir.path() / "prefs.db", bytes);
        PreferenceStore store;
        const auto report = store.open(dir.path());
        ASSERT_EQ(report.status, OpenStatus::RecoveredFromDamage);
        asides.push_back(report.setAsidePath);
        store.close();
        fs::remove(dir.path() / "prefs.db");
    }
    ASSERT_NE(asides[0], asides[1]);
    EXPECT_EQ(test::readFile(asides[0]), "first damage");
    EXPECT_EQ(test::readFile(asides[1]), "second damage");
}

// setAsideDamaged picks a free name from a given time.
struct NameCase {
    const char* name;
    std::vector<std::string> taken;    // files already in the folder
    std::vector<std::string> present;  // the damaged store's files
    std::string expected;              // the chosen name
};

// Failures name the case, not its bytes.
void PrintTo(const NameCase& param, std::ostream* out) { *out << param.name; }

// A name is free only if none of the files to be moved would land on an existing one. In "a
// companion name taken" only the "-shm" name is occupied, yet all three files go to the "-1" name,
// so that they stay together.
const std::vector<NameCase> kNames = {
    {"free", {}, {"prefs.db"}, "prefs.db.damaged-20261223-101500"},
    {"taken once", {"prefs.db.damaged-20261223-101500"}, {"prefs.db"}, "prefs.db.damaged-20261223-101500-1"},
    {"taken twice",
     {"prefs.db.damaged-20261223-101500", "prefs.db.damaged-20261223-101500-1"},
     {"prefs.db", "prefs.db-wal"},
     "prefs.db.damaged-20261223-101500-2"},
    {"a companion name taken",
     {"prefs.db.damaged-20261223-101500-shm"},
     {"prefs.db", "prefs.db-wal", "prefs.db-shm"},
     "prefs.db.damaged-20261223-101500-1"},
    {"only a WAL left", {}, {"prefs.db-wal"}, "prefs.db.damaged-20261223-101500"},
};

class SetAsideNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SetAsideNameTest, RenamesEveryCompanionAndOverwritesNothing) {
    TempDir dir;
    const auto& param = GetParam();
    // Each file's content records its role and its first name, so a mixed-up or overwritten file
    // shows in the comparison.
    for (const auto& name : param.taken) test::writeFile(dir.path() / name, "old " + name);
    for (const auto& name : param.present) test::writeFile(dir.path() / name, "damaged " + name);

    // tm counts years from 1900 and months from 0, so 11 is December. The fields are local time,
    // as in the expected names, and tm_isdst = -1 leaves daylight saving to mktime, so the test
    // does not depend on the machine's time zone.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 23;
    local.tm_hour = 10;
    local.tm_min = 15;
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));

    const auto result = setAsideDamaged(dir.path() / "prefs.db", when);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, dir.path() / param.expected);
    for (const auto& name : param.taken) EXPECT_EQ(test::readFile(dir.path() / name), "old " + name);
    for (const auto& name : param.present) {
        EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
        // With expected ending in "-2", the file "prefs.db-wal" must end up as
        // "prefs.db.damaged-20261223-101500-2-wal": the number comes before the companion's
        // suffix.
        const auto moved = param.expected + name.substr(std::string("prefs.db").size());
        EXPECT_EQ(test::readFile(dir.path() / moved), "damaged " + name) << moved;
    }
    // Nothing vanished and nothing extra was made: the companion case, for example, must end with
    // 1 + 3 = 4 files.
    EXPECT_EQ(test::snapshot(dir.path()).size(), param.taken.size() + param.present.size());
}

INSTANTIATE_TEST_SUITE_P(Names, SetAsideNameTest, ::testing::ValuesIn(kNames), [](const auto& row) {
    std::string name = row.param.name;
    for (auto& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
}  // namespace rl
