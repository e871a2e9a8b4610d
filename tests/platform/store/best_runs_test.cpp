// The records file: only a faster run replaces a record, records survive a reopen with their replay
// and ghost bytes, no file exists before the first record, and a file that is not ours is set aside.

#include "platform/store/best_runs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace rl {
namespace {

// Gives each test its own new folder, so no records file carries over between them.
class BestRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "rl-records-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a writable string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw on a failed removal.
        std::filesystem::remove_all(dir, ec);
    }
    // Only the slot and the time vary; the replay and ghost bytes are fixed so that a reopen can
    // be checked against them.
    static BestRun run(int slot, float seconds) {
        return BestRun{slot, seconds, 3, 12, "2026-12-26", {1, 2, 3}, {0.5f, 1.5f}};
    }
    std::filesystem::path dir;
};

TEST_F(BestRunsTest, OnlyAFasterRunReplacesTheRecord) {
    BestRuns records;
    EXPECT_EQ(records.open(dir), "");
    struct Case {
        const char* name;
        float seconds;
        bool kept;
        float best;
    };
    // The cases share one BestRuns and build on each other, so their order matters. An equal time
    // is not kept: 40.0 does not replace 40.0.
    const Case cases[] = {
        {"the first run", 40.0f, true, 40.0f},
        {"a slower one", 41.5f, false, 40.0f},
        {"the same time", 40.0f, false, 40.0f},
        {"a faster one", 38.25f, true, 38.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(records.offer(run(4, c.seconds)), c.kept);
        ASSERT_NE(records.best(4), nullptr);
        EXPECT_EQ(records.best(4)->seconds, c.best);
    }
    EXPECT_EQ(records.best(5), nullptr);
}

TEST_F(BestRunsTest, RecordsSurviveAReopenAndNoFileComesBeforeTheFirst) {
    {
        // The inner scope destroys the first object, so the second can only get its records from
        // the file.
        BestRuns records;
        records.open(dir);
        EXPECT_FALSE(std::filesystem::exists(dir / "records.db"));
        records.offer(run(0, 30.0f));
        records.offer(run(19, 181.5f));
        EXPECT_TRUE(std::filesystem::exists(dir / "records.db"));
    }
    BestRuns again;
    EXPECT_EQ(again.open(dir), "");
    ASSERT_NE(again.best(19), nullptr);
    // 181.5 has an exact float value, so a plain equality check is enough.
    EXPECT_EQ(again.best(19)->seconds, 181.5f);
    EXPECT_EQ(again.best(19)->replay, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(again.best(19)->ghost, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(again.best(0)->date, "2026-12-26");
}

TEST_F(BestRunsTest, AFileThatIsNotOursIsSetAsideAndANewOneStarted) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // open() reads it.
    std::ofstream(dir / "records.db") << "these are not the records you are looking for, not at all";
    BestRuns records;
    // A note does not mean failure here: the store is empty but takes new records.
    const std::string note = records.open(dir);
    EXPECT_NE(note.find("set aside"), std::string::npos) << note;
    EXPECT_EQ(records.best(0), nullptr);
    EXPECT_TRUE(records.offer(run(0, 20.0f)));
    int setAside = 0;
    // Counts names that begin with the prefix, whatever follows it; rfind with position 0 matches
    // only at the start.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        setAside += entry.path().filename().string().rfind("records.db.damaged-", 0) == 0;
    EXPECT_EQ(setAside, 1);
}

}  // namespace
}  // namespace rl
