// A track read back from the cache must be the track built, to the bit; any file that is not
// exactly one of ours under the key asked for is a miss, never a wrong track.

#include "content/track/track_cache.h"
#include "content/track/track_builder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace rl::content {
namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch folder to use as the cache. dir is set from scratch, so scratch
// has to be declared first.
class TrackCacheTest : public ::testing::Test {
protected:
    static TrackData built(int level) {
        std::string error;
        auto data = loadLevelData(level, error);
        // ASSERT macros only work in functions returning void, so a failed load throws, and the
        // test framework reports that as a failure of the test.
        if (!data) throw std::runtime_error(error);
        return buildTrack(*data);
    }
    static std::string bytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeBytes(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    rl::test::TempDir scratch{"rl-track-cache"};
    fs::path dir = scratch.path();
};

bool sameBits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }
template <class T>
bool sameVector(const std::vector<T>& a, const std::vector<T>& b) {
    // An empty vector may hand out a null pointer, which memcmp must not get even for zero bytes.
    // Comparing raw memory suits only element types without padding.
    return a.size() == b.size() && (a.empty() || sameBits(a.data(), b.data(), a.size() * sizeof(T)));
}

void expectSameTrack(const TrackData& a, const TrackData& b) {
    EXPECT_EQ(a.levelIndex, b.levelIndex);
    EXPECT_EQ(a.terrain.countX, b.terrain.countX);
    EXPECT_EQ(a.terrain.countZ, b.terrain.countZ);
    EXPECT_EQ(a.terrain.cellSize, b.terrain.cellSize);
    EXPECT_EQ(a.terrain.origin, b.terrain.origin);
    EXPECT_TRUE(sameVector(a.terrain.heights, b.terrain.heights));
    // The size checks are ASSERTs because the loops index b by the count of a. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.road.size(), b.road.size());
    for (std::size_t i = 0; i < a.road.size(); ++i) {
        EXPECT_EQ(a.road[i].position, b.road[i].position);
        EXPECT_EQ(a.road[i].tangent, b.road[i].tangent);
        EXPECT_EQ(a.road[i].width, b.road[i].width);
        EXPECT_EQ(a.road[i].distance, b.road[i].distance);
    }
    EXPECT_TRUE(sameVector(a.roadMesh.vertices, b.roadMesh.vertices));
    EXPECT_EQ(a.roadMesh.indices, b.roadMesh.indices);
    EXPECT_EQ(a.startPose.position, b.startPose.position);
    EXPECT_EQ(a.startPose.rotation, b.startPose.rotation);
    EXPECT_EQ(a.startLineDistance, b.startLineDistance);
    EXPECT_EQ(a.finishDistance, b.finishDistance);
    ASSERT_EQ(a.volumes.size(), b.volumes.size());
    for (std::size_t i = 0; i < a.volumes.size(); ++i) {
        const Volume& x = a.volumes[i];
        const Volume& y = b.volumes[i];
        EXPECT_EQ(x.tag, y.tag);
        EXPECT_EQ(x.centre, y.centre);
        EXPECT_EQ(x.rotation, y.rotation);
        EXPECT_EQ(x.halfExtents, y.halfExtents);
        EXPECT_EQ(x.distance, y.distance);
        EXPECT_EQ(x.group, y.group);
    }
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        const TrackNode& x = a.nodes[i];
        const TrackNode& y = b.nodes[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.parent, y.parent);
        EXPECT_EQ(x.local.position, y.local.position);
        EXPECT_EQ(x.local.rotation, y.local.rotation);
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.volume, y.volume);
    }
    ASSERT_EQ(a.hazards.size(), b.hazards.size());
    for (std::size_t i = 0; i < a.hazards.size(); ++i) {
        const Hazard& x = a.hazards[i];
        const Hazard& y = b.hazards[i];
        EXPECT_TRUE(x.kind == y.kind && x.distance == y.distance && x.length == y.length &&
                    x.width == y.width && x.side == y.side && x.floorHeight == y.floorHeight &&
                    x.volume == y.volume);
    }
    ASSERT_EQ(a.overview.size(), b.overview.size());
    for (std::size_t i = 0; i < a.overview.size(); ++i) {
        EXPECT_EQ(a.overview[i].time, b.overview[i].time);
        EXPECT_EQ(a.overview[i].position, b.overview[i].position);
        EXPECT_EQ(a.overview[i].lookAt, b.overview[i].lookAt);
    }
    EXPECT_EQ(a.overviewSeconds, b.overviewSeconds);
    EXPECT_EQ(a.threeStarSeconds, b.threeStarSeconds);
    EXPECT_EQ(a.layoutAttempts, b.layoutAttempts);
}

TEST_F(TrackCacheTest, ATrackReadBackIsTheTrackBuilt) {
    for (int level : {0, 19}) {
        SCOPED_TRACE(level);
        const TrackData track = built(level);
        // The key goes in twice: once to pick the file name, and once to be checked against what
        // the file holds, as the k2 read in the next test shows.
        const fs::path file = trackCacheFile(dir, level, "k1");
        ASSERT_TRUE(writeCachedTrack(file, "k1", track));
        auto back = readCachedTrack(file, "k1");
        ASSERT_TRUE(back.has_value());
        expectSameTrack(*back, track);
    }
}

TEST_F(TrackCacheTest, AnythingButOneOfOurFilesUnderTheKeyIsAMiss) {
    const TrackData track = built(0);
    const fs::path file = trackCacheFile(dir, 0, "k1");
    ASSERT_TRUE(writeCachedTrack(file, "k1", track));
    const std::string good = bytesOf(file);
    struct Case {
        const char* name;
        // Takes the bytes by value, so each case damages its own copy of the good file.
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"one byte short", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"a byte more", [](std::string b) { return b + '\0'; }},
        {"another magic",
         [](std::string b) {
             // The file begins with the eight characters RLTRACK1; this turns the final 1 into a
             // 2.
             b[7] = '2';
             return b;
         }},
        {"empty", [](std::string) { return std::string(); }},
        // The heights' count (right after the key and four fields) made enormous.
        {"a count past the file",
         [](std::string b) {
             // Adds up to 42 bytes. The 2 is the length of the key k1, so a key of another length
             // would shift it.
             const std::size_t at = 8 + 8 + 2 + 4 + 4 + 4 + 4 + 8;
             // Eight bytes of 0x7f read as about 9.2e18 in either byte order. Four times that no
             // longer fits in 64 bits, so a size check that multiplied first would wrap round and
             // might accept the count.
             for (std::size_t i = 0; i < 8; ++i) b[at + i] = '\x7f';
             return b;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, c.damage(good));
        EXPECT_FALSE(readCachedTrack(file, "k1").has_value());
    }
    writeBytes(file, good);
    EXPECT_FALSE(readCachedTrack(file, "k2").has_value()) << "another key";
    // The undamaged bytes must be read again, which shows that the misses above came from the
    // damage and not from a reader that refuses everything.
    EXPECT_TRUE(readCachedTrack(file, "k1").has_value());
    EXPECT_FALSE(readCachedTrack(dir / "missing.bin", "k1").has_value());
}

// What someone else left at the cache's name is a miss at once: no read into a device, no wait on
// a FIFO, no 4 GB read of a sparse file.
TEST_F(TrackCacheTest, SomethingElseAtTheNameIsAMissAtOnce) {
    // Stored under the name of level 1 so that it can serve as a link target for the name of level
    // 0. Its key matches too, so a reader that followed the link would get a hit; the miss shows
    // that links are refused.
    const fs::path good = trackCacheFile(dir, 1, "k1");
    ASSERT_TRUE(writeCachedTrack(good, "k1", built(0)));
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to a good file", [&](const fs::path& p) { fs::create_symlink(good, p); }},
        {"a sparse 4 GB file",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << "RLTRACK1";
             // Resizing leaves a hole, so the 4294967296 bytes take almost no disk space. The
             // right magic is written first so that the magic alone can't cause the miss.
             fs::resize_file(p, std::uintmax_t{4} << 30);
         }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = trackCacheFile(dir, 0, "k1");
        std::error_code ec;
        // Removes a link itself and not its target, so /dev/zero and the good file stay. A missing
        // file is no error here.
        fs::remove_all(file, ec);
        c.make(file);
        EXPECT_FALSE(readCachedTrack(file, "k1").has_value());
        fs::remove_all(file, ec);
    }
}

TEST_F(TrackCacheTest, ALevelKeepsOnlyItsFewNewestFiles) {
    const TrackData track = built(0);
    for (const char* key : {"a1", "a2", "a3", "a4", "a5", "a6"})
        ASSERT_TRUE(writeCachedTrack(trackCacheFile(dir, 0, key), key, track));
    ASSERT_TRUE(writeCachedTrack(trackCacheFile(dir, 1, "b1"), "b1", track));  // another level: untouched
    int level0 = 0;
    // rfind from position 0 tests for a prefix, and the true or false result is added as 1 or 0.
    for (const auto& e : fs::directory_iterator(dir))
        level0 += e.path().filename().string().rfind("level_00-", 0) == 0;
    EXPECT_EQ(level0, 4) << "the newest and three others";
    // Only the file written last is checked by name; which three of the other five stay is left
    // open.
    EXPECT_TRUE(fs::exists(trackCacheFile(dir, 0, "a6")));
    EXPECT_TRUE(fs::exists(trackCacheFile(dir, 1, "b1")));
}

TEST(TrackCacheKey, ChangesWithTheLevelsData) {
    std::string error;
    auto data = loadLevelData(3, error);
    ASSERT_TRUE(data) << error;
    LevelData other = *data;
    other.coinRows += 1;
    // Two calls on the same data must agree, or no stored track would ever be found again.
    EXPECT_EQ(trackCacheKey(*data), trackCacheKey(*data));
    EXPECT_NE(trackCacheKey(*data), trackCacheKey(other));
}

}  // namespace
}  // namespace rl::content
