/*
 * Checks that level data survives the trip to JSON text and back, that bad text is refused with a
 * message naming the problem, and that the assets folder is looked for in the right order. Bad
 * inputs are mostly made by editing the canonical text of one small valid level, so each differs
 * from a good file in a known place. Parsing and loading hand back an optional and fill an error
 * string. Tests that load by index first point an environment variable at a scratch folder and
 * restore it afterwards.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "content/track/asset_paths.h"
#include "content/track/level_data.h"
#include "content/track/track_random.h"
#include "support/temp_dir.h"

namespace rl::content {
namespace {

// Binary mode keeps the bytes as stored, which the comparison with the canonical text needs. A
// file that can't be opened gives an empty string, so the caller sees it as a parse error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only three fields are set; the others keep the defaults of LevelData, which have to pass
// validation together with these. Index 3 and road length 1000 are quoted in expected messages
// below, so they change together.
LevelData validLevel() {
    LevelData d;
    d.index = 3;
    d.seed = 77;
    d.roadLength = 1000;
    return d;
}

// The canonical text of a valid level with one key's value replaced (raw JSON text).
std::string withValue(const std::string& key, const std::string& raw) {
    std::string text = levelDataToJson(validLevel());
    // The quotes and the colon keep a key from matching inside a longer one. The key must exist,
    // since npos would give wrong offsets below.
    const std::string head = "\"" + key + "\": ";
    const auto at = text.find(head);
    // A number ends at its comma, or at the newline when its key is the last one.
    const auto end = text.find_first_of(",\n", at);
    return text.replace(at + head.size(), end - at - head.size(), raw);
}

std::string withoutKey(const std::string& key) {
    std::string text = levelDataToJson(validLevel());
    // Cuts from the newline before the key up to the newline after it, so exactly one line goes,
    // comma included. The last key won't do here: the comma of the line above would be left
    // dangling and the text would fail as bad JSON instead.
    const auto at = text.rfind('\n', text.find("\"" + key + "\""));
    return text.erase(at, text.find('\n', at + 1) - at);
}

std::string withFirst(const std::string& entry) {
    std::string text = levelDataToJson(validLevel());
    // Position 1 is just after the opening brace, so the added entry comes before the real keys
    // and needs its own trailing comma.
    return text.insert(1, "\n  " + entry + ",");
}

TEST(LevelData, ShippedFilesAreCanonicalAndRoundTrip) {
    for (int i = 0; i < levelCount; ++i) {
        SCOPED_TRACE(levelDataPath(i).string());
        const std::string text = readFile(levelDataPath(i));
        std::string error;
        const auto data = parseLevelData(text, error);
        ASSERT_TRUE(data) << error;
        EXPECT_EQ(data->index, i);
        // Comparing text as well as values also fixes key order, spacing and the way numbers are
        // printed.
        EXPECT_EQ(levelDataToJson(*data), text) << "the file is not in the canonical form";
        const auto again = parseLevelData(levelDataToJson(*data), error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(*again, *data);
    }
}

TEST(LevelData, RejectsBadInputWithAMessageNamingTheProblem) {
    const std::string valid = levelDataToJson(validLevel());
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The last two cases use values that pass their own range check: 20 drops or 80 coin rows fail
    // only because 1000 m of road can't hold them. The case with a newer version and the unknown
    // key weather expects the version message, so the version has to be judged before the keys,
    // even though weather stands first in the text.
    const Case cases[] = {
        {"empty", "", "not valid JSON"},
        {"truncated", valid.substr(0, valid.size() / 2), "not valid JSON"},
        {"trailing garbage", valid + "}", "not valid JSON"},
        {"comment", "// level\n" + valid, "not valid JSON"},
        {"not an object", "[1, 2]", "must be a JSON object, got array"},
        {"unknown key", withFirst("\"colour\": 3"), "unknown key \"colour\""},
        {"duplicate key", withFirst("\"stars\": 3"), "duplicate key \"stars\""},
        {"missing key", withoutKey("roadWidth"), "missing key \"roadWidth\""},
        {"string for a number", withValue("roadWidth", "\"wide\""),
         "\"roadWidth\" must be a number, got string"},
        {"null", withValue("stars", "null"), "\"stars\" must be a number, got null"},
        {"boolean", withValue("curviness", "true"), "\"curviness\" must be a number, got boolean"},
        {"array", withValue("drops", "[2]"), "\"drops\" must be a number, got array"},
        {"object", withValue("magnets", "{}"), "\"magnets\" must be a number, got object"},
        {"fraction for a count", withValue("checkpoints", "2.5"),
         "\"checkpoints\" must be a whole number, got 2.5"},
        {"integer overflow", withValue("coinRows", "99999999999999999999"),
         "\"coinRows\" must be a whole number"},
        {"below its range", withValue("roadWidth", "3"), "\"roadWidth\" is 3, outside 6 to 16"},
        {"above its range", withValue("curviness", "1.5"), "\"curviness\" is 1.5, outside 0 to 1"},
        {"huge real", withValue("edgeDepth", "1e300"), "\"edgeDepth\" is 1e+300, outside 20 to 150"},
        {"index past the last level", withValue("index", "20"), "\"index\" is 20, outside 0 to 19"},
        {"negative index", withValue("index", "-1"), "\"index\" is -1, outside 0 to 19"},
        {"tight bend", withValue("minTurnRadius", "24.9"), "\"minTurnRadius\" is 24.9, outside 25 to 200"},
        {"negative seed", withValue("seed", "-1"),
         "\"seed\" must be a whole number from 0 to 18446744073709551615"},
        {"fractional seed", withValue("seed", "1.5"), "\"seed\" must be a whole number from 0"},
        {"newer format", withValue("formatVersion", "2"),
         "formatVersion 2 is not supported (this game reads 1)"},
        {"newer format with new keys", withValue("formatVersion", "2").insert(1, "\n  \"weather\": 1,"),
         "formatVersion 2 is not supported"},
        {"too short for its hazards", withValue("drops", "20"),
         "\"roadLength\" 1000 is too short for 20 drops and 1 deep edges"},
        {"too short for its pickups", withValue("coinRows", "80"),
         "\"roadLength\" 1000 is too short for its pickups"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with text so that a failure that leaves the string alone is caught: none of the
        // expected fragments occurs in "stale".
        std::string error = "stale";
        EXPECT_FALSE(parseLevelData(c.text, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(LevelData, AcceptsWholeNumbersForRealsAndTheFullSeedRange) {
    std::string error;
    const auto whole = parseLevelData(withValue("roadWidth", "9"), error);
    ASSERT_TRUE(whole) << error;
    EXPECT_EQ(whole->roadWidth, 9.0);
    // The largest 64-bit unsigned value, 2^64 - 1. Read through a double it would round up to
    // 2^64, and a signed 64-bit integer can't hold it.
    const auto big = parseLevelData(withValue("seed", "18446744073709551615"), error);
    ASSERT_TRUE(big) << error;
    EXPECT_EQ(big->seed, 18446744073709551615ull);
}

// Every prefix and thousands of corrupted copies of a valid file: an answer each time, never a throw.
TEST(LevelData, NeverThrowsOnDamagedInput) {
    const std::string valid = levelDataToJson(validLevel());
    for (std::size_t n = 0; n < valid.size(); ++n) {
        std::string error;
        std::optional<LevelData> data;
        ASSERT_NO_THROW(data = parseLevelData(valid.substr(0, n), error));
        // Dropping the final newline still leaves a valid file; anything shorter is broken.
        EXPECT_EQ(data.has_value(), n == valid.size() - 1) << n;
        EXPECT_EQ(error.empty(), data.has_value());
    }
    TrackRandom rng(5);
    const std::string alphabet = "{}[]\",:.-+eE0123456789 \n\\/truefalsn\x01\xff";
    for (int i = 0; i < 3000; ++i) {
        std::string text = valid;
        // One to four bytes are overwritten, so the length never changes. An edit may hit the same
        // place twice or write the byte already there.
        for (int k = 1 + rng.below(4); k > 0; --k)
            text[static_cast<std::size_t>(rng.below(static_cast<int>(text.size())))] =
                alphabet[static_cast<std::size_t>(rng.below(static_cast<int>(alphabet.size())))];
        std::string error;
        std::optional<LevelData> data;
        ASSERT_NO_THROW(data = parseLevelData(text, error)) << text;
        // Damage can still give a good level, for example when the seed 77 becomes 78, so success
        // is allowed as long as the values pass validation.
        if (data) {
            EXPECT_EQ(validateLevelData(*data), "");
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

class AssetsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir / "levels");
        // Copied into a string before setenv, because the pointer from getenv may not outlive a
        // change to the variable.
        if (const char* old = std::getenv("RIDGELINE_ASSETS")) m_old = old;
        ::setenv("RIDGELINE_ASSETS", m_dir.c_str(), 1);
    }
    // An unset variable and an empty one are different states, so m_old stays nullopt when there
    // was nothing to put back.
    void TearDown() override {
        if (m_old)
            ::setenv("RIDGELINE_ASSETS", m_old->c_str(), 1);
        else
            ::unsetenv("RIDGELINE_ASSETS");
    }
    void write(int index, const std::string& text) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02d.json", index);
        std::ofstream(m_dir / "levels" / name, std::ios::binary) << text;
    }
    rl::test::TempDir m_scratch{"rl-assets"};
    std::filesystem::path m_dir = m_scratch.path();
    std::optional<std::string> m_old;
};

TEST_F(AssetsFolder, TheEnvironmentVariableChoosesTheFolder) {
    EXPECT_EQ(assetsDir(), m_dir);
    LevelData level = validLevel();
    level.roadLength = 1234;
    write(3, levelDataToJson(level));
    std::string error;
    const auto loaded = loadLevelData(3, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->roadLength, 1234);
}

TEST_F(AssetsFolder, LoadErrorsNameTheFile) {
    write(4, levelDataToJson(validLevel()));  // holds index 3
    write(5, withValue("stars", "\"many\""));
    // Garbage, and a FIFO where a level belongs: an error at once, never a wait for a writer.
    write(7, std::string(3000, '\x9c'));
    ASSERT_EQ(::mkfifo((m_dir / "levels" / "level_08.json").c_str(), 0600), 0);
    struct Case {
        int index;
        const char* message;
    };
    // Index 6 was never written, and 20 and -1 lie outside the range of levels. The file for 4
    // parses well, but its content belongs to level 3.
    const Case cases[] = {
        {7, "level_07.json: not valid JSON"},
        {8, "level_08.json is a FIFO, not a file"},
        {4, "level_04.json: holds level index 3, expected 4"},
        {5, "level_05.json: \"stars\" must be a number"},
        {6, "cannot read "},
        {20, "no level 20 (levels are 0 to 19)"},
        {-1, "no level -1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(loadLevelData(c.index, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(AssetsDir, PrefersTheVariableThenTheExecutablesFolderThenTheSources) {
    const rl::test::TempDir scratch{"rl-exe"};
    const std::filesystem::path& root = scratch.path();
    std::filesystem::create_directories(root / "with" / "assets");
    std::filesystem::create_directories(root / "without");
    const std::filesystem::path source = "/src/assets";
    EXPECT_EQ(chooseAssetsDir(std::string("/mine"), root / "with", source), "/mine");
    // A variable that is set but empty counts as not set.
    EXPECT_EQ(chooseAssetsDir(std::string(""), root / "with", source), root / "with" / "assets");
    EXPECT_EQ(chooseAssetsDir(std::nullopt, root / "with", source), root / "with" / "assets");
    EXPECT_EQ(chooseAssetsDir(std::nullopt, root / "without", source), source);
    EXPECT_EQ(chooseAssetsDir(std::nullopt, {}, source), source);
}

TEST(AssetsDir, AnInstalledBinaryReadsTheSharedDataOfItsPrefix) {
    const auto prefix = std::filesystem::temp_directory_path() / ("rl_prefix_" + std::to_string(::getpid()));
    std::filesystem::create_directories(prefix / "bin");
    const std::filesystem::path source = "/src/assets";
    // An empty share/ridgeline (a half-removed install) is not taken for the data.
    std::filesystem::create_directories(prefix / "share" / "ridgeline");
    EXPECT_EQ(chooseAssetsDir(std::nullopt, prefix / "bin", source), source);
    // The levels folder inside is what marks the shared data as present.
    std::filesystem::create_directories(prefix / "share" / "ridgeline" / "levels");
    EXPECT_EQ(chooseAssetsDir(std::nullopt, prefix / "bin", source), prefix / "share" / "ridgeline");
    // Assets beside the binary (a build tree) still come first.
    std::filesystem::create_directories(prefix / "bin" / "assets");
    EXPECT_EQ(chooseAssetsDir(std::nullopt, prefix / "bin", source), prefix / "bin" / "assets");
    std::filesystem::remove_all(prefix);
}

}  // namespace
}  // namespace rl::content
