// The generated noise texture is made once and read back from the cache after; any file that is
// not exactly one of ours under the key and size asked for is a miss: the texture is made again,
// the file rewritten, never wrong pixels on the screen.

#include "app/window/texture_cache.h"
#include "app/window/noise_texture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace rl::app {
namespace {

namespace fs = std::filesystem;

constexpr int kSize = 32;

class TextureCacheTest : public ::testing::Test {
protected:
    // The noise texture through the cache, counting how often it had to be made.
    std::vector<std::uint8_t> noise(const fs::path& folder, int size = kSize) {
        return cachedTexturePixels(folder, noiseTextureKey(size), size, [&] {
            ++made;
            return noiseTexturePixels(size);
        });
    }
    static std::string bytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeBytes(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    rl::test::TempDir scratch{"rl-texture-cache"};
    fs::path dir = scratch.path();
    fs::path file = textureCacheFile(dir, noiseTextureKey(kSize));
    int made = 0;
};

TEST_F(TextureCacheTest, MadeOnceThenReadBackToTheByte) {
    const auto first = noise(dir);
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(fs::is_regular_file(file));
    const auto second = noise(dir);
    EXPECT_EQ(made, 1) << "the second start made the texture again";
    EXPECT_EQ(second, first);
    EXPECT_EQ(second, noiseTexturePixels(kSize));
    // Another size is another texture, not this one scaled.
    EXPECT_EQ(noise(dir, 16), noiseTexturePixels(16));
    EXPECT_EQ(made, 2);
}

TEST_F(TextureCacheTest, WithoutAFolderItIsMadeAndNothingIsWritten) {
    EXPECT_EQ(noise(fs::path()), noiseTexturePixels(kSize));
    EXPECT_EQ(noise(fs::path()), noiseTexturePixels(kSize));
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(TextureCacheTest, ADamagedOrForeignFileIsAMissAndIsRebuilt) {
    noise(dir);
    const std::string good = bytesOf(file);
    const std::string key = noiseTextureKey(kSize);
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"one pixel byte changed",
         [&] {
             std::string b = good;
             b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40);
             writeBytes(file, b);
         }},
        {"cut short", [&] { writeBytes(file, good.substr(0, good.size() / 2)); }},
        {"a byte more", [&] { writeBytes(file, good + '\0'); }},
        {"empty", [&] { writeBytes(file, ""); }},
        {"another magic",
         [&] {
             std::string b = good;
             b[7] = '9';
             writeBytes(file, b);
         }},
        // An older generator's file under this name: same length, another key in it.
        {"another version's key",
         [&] { ASSERT_TRUE(writeCachedTexture(file, "noise-v0-32", kSize, noiseTexturePixels(kSize))); }},
        {"another size", [&] { ASSERT_TRUE(writeCachedTexture(file, key, 16, noiseTexturePixels(16))); }},
        {"a folder in its place",
         [&] {
             fs::remove(file);
             fs::create_directory(file);
         }},
        {"a link to a good file",
         [&] {
             const fs::path elsewhere = dir / "elsewhere.rgba";
             writeBytes(elsewhere, good);
             fs::remove(file);
             fs::create_symlink(elsewhere, file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        EXPECT_FALSE(readCachedTexture(file, key, kSize).has_value());
        made = 0;
        // Made again, right, and (where the path is free) stored again for the next start.
        EXPECT_EQ(noise(dir), noiseTexturePixels(kSize));
        EXPECT_EQ(made, 1);
        std::error_code ec;
        if (fs::is_directory(file) || fs::is_symlink(file)) fs::remove(file, ec);
        noise(dir);
        EXPECT_EQ(bytesOf(file), good);
    }
}

}  // namespace
}  // namespace rl::app
