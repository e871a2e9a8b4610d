/*
 * Loads, changes and saves Settings in fresh temporary folders, and checks the load report, the
 * getters and the captured log against each other. A single bad value falls back to its default
 * while the rest of the file still counts, but a file that is not one JSON object is moved aside
 * as a whole and the defaults are used. The log capture is static and outlives a test, so tests
 * that read it clear it before the step they are about.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "platform/engine/base/log.h"
#include "platform/services/settings.h"
#include "platform/services/world_clock_client.h"
#include "temp_dir.h"

namespace rl::services {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Lists the copies that load has set aside. It looks at the folder's own entries and not at
// subfolders, so it has to be given the folder that holds the settings file itself.
std::vector<std::string> damagedCopies(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    // A backward search from position 0 can match only at the start of the name, so this is a test
    // for the prefix; whatever follows the dash is left open.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0)
            names.push_back(e.path().string());
    return names;
}

TEST(Settings, DefaultsWithoutAFile) {
    TempDir dir;
    Log::clearCapture();
    Settings s(Settings::fileIn(dir.path()));
    const SettingsLoadReport report = s.load();
    EXPECT_FALSE(report.fileFound);
    EXPECT_TRUE(Log::captured().empty());  // a first run is not an error
    EXPECT_TRUE(s.getBool("useWorldClockApi"));
    EXPECT_EQ(s.getString("worldClockUrl"), defaultWorldClockUrl);
    EXPECT_EQ(s.getString("worldClockCaBundle"), "");
    // Only the scheme of the two page addresses is pinned, so the pages may move without a change
    // here.
    EXPECT_EQ(s.getString("storePageUrl").rfind("https://", 0), 0u);
    EXPECT_EQ(s.getString("developerPageUrl").rfind("https://", 0), 0u);
    EXPECT_FALSE(s.getBool("fullscreen"));
    EXPECT_EQ(s.getInt("windowWidth"), 1280);
    EXPECT_EQ(s.getInt("windowHeight"), 720);
    EXPECT_NE(s.getString("appId"), "");
}

TEST(Settings, StrictParsingKeepsGoodValuesAndDefaultsBadOnes) {
    struct Case {
        const char* text;
        int unknown;
        int bad;
        int width;           // windowWidth afterwards
        bool useWorldClock;  // useWorldClockApi afterwards
        const char* logged;  // a log line holds this
    };
    // A fraction or a number in quotes is refused, not converted. 3000000000 is too big for a
    // 32-bit int, and 18446744073709551615 is the largest unsigned 64-bit number, which would turn
    // into -1 as a signed one, so the range has to be checked before the value is narrowed. In the
    // last row the bad height costs only itself, and the width is still taken.
    const Case cases[] = {
        {"{}", 0, 0, 1280, true, ""},
        {R"({"useWorldClockApi": false, "windowWidth": 1920})", 0, 0, 1920, false, ""},
        {R"({"useWorldClockApi": "no"})", 0, 1, 1280, true, R"("useWorldClockApi" in)"},
        {R"({"useWorldClockApi": 0})", 0, 1, 1280, true, "must be a boolean; using true"},
        {R"({"windowWidth": 1280.5})", 0, 1, 1280, true, "must be an integer from 320 to 16384; using 1280"},
        {R"({"windowWidth": "1920"})", 0, 1, 1280, true, "must be an integer"},
        {R"({"windowWidth": 99999})", 0, 1, 1280, true, "from 320 to 16384"},
        {R"({"windowWidth": -5})", 0, 1, 1280, true, "from 320 to 16384"},
        {R"({"windowWidth": 3000000000})", 0, 1, 1280, true, "from 320 to 16384"},
        {R"({"windowWidth": 18446744073709551615})", 0, 1, 1280, true, "from 320 to 16384"},
        {R"({"windowWidth": null, "worldClockUrl": 7})", 0, 2, 1280, true, "must be a string"},
        {R"({"shinyNewKey": {"a": 1}, "windowWidth": 800})", 1, 0, 800, true,
         "warning: unknown key \"shinyNewKey\""},
        {R"({"fullscreen": true, "windowHeight": "tall", "windowWidth": 1024})", 0, 1, 1024, true,
         "windowHeight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        writeFile(Settings::fileIn(dir.path()), c.text);
        Log::clearCapture();
        Settings s(Settings::fileIn(dir.path()));
        const SettingsLoadReport report = s.load();
        EXPECT_TRUE(report.fileFound);
        EXPECT_FALSE(report.damaged);
        EXPECT_EQ(report.unknownKeys, c.unknown);
        EXPECT_EQ(report.badValues, c.bad);
        EXPECT_EQ(s.getInt("windowWidth"), c.width);
        EXPECT_EQ(s.getBool("useWorldClockApi"), c.useWorldClock);
        // Each unknown key and each bad value logs one line and nothing else does: the row with a
        // null width and a number for the address expects exactly two.
        EXPECT_EQ(Log::captured().size(), static_cast<std::size_t>(c.unknown + c.bad));  // one line each
        // Rows without a problem have an empty text here, and the count above has already shown
        // that they logged nothing.
        if (*c.logged) {
            EXPECT_TRUE(Log::contains(c.logged));
        }
    }
}

// The world clock decides the daily reward: an address anyone on the way could answer is refused
// when the file is read, the default kept and the log says why.
TEST(Settings, AWorldClockAddressMustBeHttps) {
    struct Case {
        const char* url;
        bool kept;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/api/json/est/now", false},
        {"HTTP://127.0.0.1/api/json/est/now", false},
        {"ftp://clock.example.net/now", false},
        {"127.0.0.1/api/json/est/now", false},
        {"https://", false},
        {"https://127.0.0.1:8443/api/json/est/now", true},
        {"HTTPS://clock.example.net/api/json/est/now", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        TempDir dir;
        // The inner pair of a string and a value makes this an object with one key, and dump takes
        // care of the quoting.
        writeFile(Settings::fileIn(dir.path()), nlohmann::json{{"worldClockUrl", c.url}}.dump());
        Log::clearCapture();
        Settings s(Settings::fileIn(dir.path()));
        const SettingsLoadReport report = s.load();
        EXPECT_EQ(report.badValues, c.kept ? 0 : 1);
        EXPECT_EQ(s.getString("worldClockUrl"),
                  c.kept ? std::string(c.url) : std::string(defaultWorldClockUrl));
        if (!c.kept) {
            EXPECT_TRUE(Log::contains("\"worldClockUrl\" in " + Settings::fileIn(dir.path()).string() +
                                      " must be an https:// address"));
        }
        // set applies the same rule as load, so an address refused in the file cannot come in
        // through code either.
        EXPECT_EQ(s.set("worldClockUrl", std::string(c.url)), c.kept);
    }
}

// What someone left at the settings' name instead of a file is set aside at once, never read.
TEST(Settings, SomethingElseAtThePathIsSetAsideWithoutAWait) {
    // Opening a fifo for reading normally waits until someone writes to it, and /dev/zero never
    // comes to an end, so load has to find out what kind of thing it is before it reads.
    for (const char* what : {"fifo", "device"}) {
        SCOPED_TRACE(what);
        TempDir dir;
        const auto file = Settings::fileIn(dir.path());
        std::filesystem::create_directories(file.parent_path());
        if (std::string(what) == "fifo")
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", file);
        Settings s(file);
        const SettingsLoadReport report = s.load();
        EXPECT_TRUE(report.damaged);
        EXPECT_EQ(s.getInt("windowWidth"), 1280);
        EXPECT_EQ(damagedCopies(dir.path()).size(), 1u);
    }
}

TEST(Settings, ADamagedFileIsSetAsideAndTheDefaultsUsed) {
    // Valid JSON that is not an object counts as damaged too, as do an empty file and two objects
    // in a row. The last text is built with its length, 20 characters of JSON, a zero byte and 4
    // of junk, because a plain literal would stop at the zero and leave a valid file.
    const std::string texts[] = {
        "not json",
        "[1, 2]",
        "",
        "{\"windowWidth\": 800",
        "\"text\"",
        "{\"a\":1}{\"b\":2}",
        "{\"x\": " + std::string(300'000, '[') + std::string(300'000, ']') +
            "}",  // deep enough to crash a reader
        std::string("{\"fullscreen\": true}\0junk", 25),
    };
    for (const auto& text : texts) {
        // Shortened because one of the texts is over 600,000 characters long.
        SCOPED_TRACE(text.substr(0, 40));
        TempDir dir;
        writeFile(Settings::fileIn(dir.path()), text);
        Log::clearCapture();
        Settings s(Settings::fileIn(dir.path()));
        const SettingsLoadReport report = s.load();
        EXPECT_TRUE(report.damaged);
        EXPECT_EQ(s.getInt("windowWidth"), 1280);
        const auto copies = damagedCopies(dir.path());
        // The copy is read by index just below, so the test stops here if there is none.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readFile(copies[0]), text);  // nothing lost
        EXPECT_TRUE(Log::contains("moved to " + copies[0]));
        EXPECT_TRUE(s.save());  // the game writes a fresh file beside the copy
        EXPECT_EQ(damagedCopies(dir.path()).size(), 1u);
    }
}

TEST(Settings, TextReadsAsTheSameFileWouldWithoutTouchingAnyFile) {
    // A clean text, one with two bad values and an unknown key, one cut off and one with a zero
    // byte inside: together they reach each field of the report that is compared below.
    const std::string texts[] = {
        R"({"windowWidth": 1920, "fullscreen": true, "worldClockFormat": "yyyy-MM-dd"})",
        R"({"windowWidth": 99999, "useWorldClockApi": "no", "shinyNewKey": [1]})",
        "{\"windowWidth\": 800",
        std::string("{\"fullscreen\": true}\0junk", 25),
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        TempDir fileDir;
        writeFile(Settings::fileIn(fileDir.path()), text);
        Settings fromFile(Settings::fileIn(fileDir.path()));
        const SettingsLoadReport fileReport = fromFile.load();

        TempDir textDir;
        // This object gets a path in a folder that stays empty, so any file it wrote or moved
        // would show up there at the end.
        Settings fromText(Settings::fileIn(textDir.path()));
        const SettingsLoadReport textReport = fromText.loadFromText(text);
        // The text counts as a file that was found, even when it turns out to be damaged, which
        // matches what load reports.
        EXPECT_TRUE(textReport.fileFound);
        EXPECT_EQ(textReport.damaged, fileReport.damaged);
        EXPECT_EQ(textReport.unknownKeys, fileReport.unknownKeys);
        EXPECT_EQ(textReport.badValues, fileReport.badValues);
        EXPECT_EQ(fromText.getInt("windowWidth"), fromFile.getInt("windowWidth"));
        EXPECT_EQ(fromText.getBool("fullscreen"), fromFile.getBool("fullscreen"));
        EXPECT_EQ(fromText.getBool("useWorldClockApi"), fromFile.getBool("useWorldClockApi"));
        EXPECT_EQ(fromText.getString("worldClockFormat"), fromFile.getString("worldClockFormat"));
        EXPECT_TRUE(std::filesystem::is_empty(textDir.path()));  // nothing written or set aside
    }
}

TEST(Settings, SaveAndLoadRoundTripKeepingUnknownKeys) {
    TempDir dir;
    const auto file = Settings::fileIn(dir.path() / "new" / "config");  // folders made on save
    writeFile(dir.path() / "seed.json", R"({"fromANewerVersion": [1, "two", {"three": 3}]})");
    Settings first(file);
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(dir.path() / "seed.json", file);
    // The key from the seed file is counted as unknown but has to be remembered, since the save
    // below must write it back unchanged.
    ASSERT_EQ(first.load().unknownKeys, 1);
    EXPECT_TRUE(first.set("useWorldClockApi", false));
    EXPECT_TRUE(first.set("windowWidth", 1920));
    EXPECT_TRUE(first.set("worldClockCaBundle", std::string("/etc/ridgeline/ca.pem")));
    EXPECT_TRUE(first.set("fullscreen", true));
    ASSERT_TRUE(first.save());

    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    // The file is parsed without Settings here, so a mistake made alike in saving and loading
    // cannot hide.
    const auto doc = nlohmann::json::parse(readFile(file));
    EXPECT_EQ(doc["fromANewerVersion"], nlohmann::json::parse(R"([1, "two", {"three": 3}])"));
    EXPECT_EQ(doc["windowWidth"], 1920);

    // A second object has nothing in memory from the first, so the values below can only come from
    // the file. The height was not set and must still be the default.
    Settings second(file);
    const SettingsLoadReport report = second.load();
    EXPECT_EQ(report.badValues, 0);
    EXPECT_FALSE(second.getBool("useWorldClockApi"));
    EXPECT_EQ(second.getInt("windowWidth"), 1920);
    EXPECT_EQ(second.getString("worldClockCaBundle"), "/etc/ridgeline/ca.pem");
    EXPECT_TRUE(second.getBool("fullscreen"));
    EXPECT_EQ(second.getInt("windowHeight"), 720);

    // Dropping the loaded 1920 brings back the default, not the value in the file.
    second.reset("windowWidth");
    EXPECT_EQ(second.getInt("windowWidth"), 1280);
}

TEST(Settings, WrongKeysTypesAndRangesAreRefused) {
    TempDir dir;
    Settings s(Settings::fileIn(dir.path()));
    Log::clearCapture();
    EXPECT_FALSE(s.set("windowWidth", std::string("wide")));
    // 100 is a proper integer but lies below the minimum of 320, so the range holds for set as
    // well as for load.
    EXPECT_FALSE(s.set("windowWidth", 100));
    EXPECT_FALSE(s.set("noSuchKey", 1));
    // A boolean key does not take the number 1, just as it does not take 0 from a file.
    EXPECT_FALSE(s.set("fullscreen", 1));
    EXPECT_EQ(s.getInt("windowWidth"), 1280);
    EXPECT_EQ(s.getInt("fullscreen"), 0);  // a getter of the wrong type
    EXPECT_EQ(s.getString("noSuchKey"), "");
    EXPECT_FALSE(s.getBool("windowWidth"));
    // Four refused calls to set and three getters with the wrong type or key log one line each;
    // reading windowWidth correctly adds none.
    EXPECT_EQ(Log::captured().size(), 7u);
}

TEST(Settings, ASaveThatCannotWriteSaysSoAndKeepsTheOldFile) {
    TempDir dir;
    // With a plain file in the place of the folder, the save fails whatever rights the test runs
    // with, which taking away write permission would not ensure for root.
    writeFile(dir.path() / "config", "a file where the folder should be");
    Settings s(Settings::fileIn(dir.path() / "config"));
    Log::clearCapture();
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(Log::contains("Settings: cannot write"));
    EXPECT_EQ(readFile(dir.path() / "config"), "a file where the folder should be");
}

}  // namespace
}  // namespace rl::services
