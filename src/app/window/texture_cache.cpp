/*
 * Looks a texture up on disk by its key and, on a miss, has it made and stores it for the next
 * run. cachedTexturePixels leads the way: it forms the path, tries the reader, and falls back to
 * the maker and the writer. Reader and writer share one byte layout, so serialize and
 * readCachedTexture have to change together.
 */
#include "app/window/texture_cache.h"

#include "content/track/track_cache.h"
#include "platform/engine/base/bounded_file.h"
#include "platform/engine/base/replacing_write.h"

#include <cstring>
#include <string_view>

namespace rl::app {
namespace {

// There is no terminating zero, so each use passes the length. A change of layout needs a new
// value here, so that files in the old one are misses.
constexpr char kMagic[8] = {'R', 'L', 'T', 'E', 'X', 'T', 'R', '1'};
constexpr int kLargestSize = 2048;

// The multiplication wraps at 64 bits as part of the hash. Changing either constant turns every
// stored file into a miss.
std::uint64_t fnv1a(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

std::size_t pixelBytes(int size) {
    // Widened before multiplying, so the product is not taken in int. Callers check the range
    // first, as a negative size would turn into a huge one.
    return static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4;
}

// magic, key length (u32), key, size (u32), pixels, FNV-1a of everything before it (u64).
std::string serialize(const std::string& key, int size, const std::vector<std::uint8_t>& pixels) {
    std::string out(kMagic, sizeof kMagic);
    // Numbers are stored in the machine's own byte order, just as the reader copies them back.
    const auto keyLength = static_cast<std::uint32_t>(key.size());
    const auto side = static_cast<std::uint32_t>(size);
    out.append(reinterpret_cast<const char*>(&keyLength), sizeof keyLength);
    out.append(key);
    out.append(reinterpret_cast<const char*>(&side), sizeof side);
    out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    // Taken before the sum itself is appended, since it covers only what precedes it.
    const std::uint64_t sum = fnv1a(out.data(), out.size());
    out.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    return out;
}

}  // namespace

std::filesystem::path textureCacheFolder() {
    const std::filesystem::path tracks = content::trackCacheFolder();
    // An empty path is passed on as it is; adding to it would give a relative folder under the
    // working directory.
    return tracks.empty() ? tracks : tracks.parent_path() / "textures";
}

std::filesystem::path textureCacheFile(const std::filesystem::path& folder, const std::string& key) {
    return folder / (key + ".rgba");
}

std::optional<std::vector<std::uint8_t>> readCachedTexture(const std::filesystem::path& file,
                                                           const std::string& key, int size) {
    if (size < 1 || size > kLargestSize) return std::nullopt;
    // A key of 10 characters at size 64 needs 8 + 4 + 10 + 4 + 16384 + 8 = 16418 bytes. Demanding
    // exactly this length keeps the fixed reads below inside the buffer.
    const std::size_t expected = sizeof kMagic + 4 + key.size() + 4 + pixelBytes(size) + 8;
    const BoundedRead read = readBoundedFile(file, kMaxTextureCacheBytes, Links::Refuse);
    if (!read.ok() || read.bytes.size() != expected) return std::nullopt;
    const std::string_view bytes = read.bytes;
    if (bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) return std::nullopt;
    std::uint32_t keyLength = 0, side = 0;
    std::size_t at = sizeof kMagic;
    // Copied rather than read through a pointer, as the fields need not be aligned: the size
    // follows a key of any length.
    std::memcpy(&keyLength, bytes.data() + at, sizeof keyLength);
    at += sizeof keyLength;
    if (keyLength != key.size() || bytes.substr(at, key.size()) != key) return std::nullopt;
    at += key.size();
    std::memcpy(&side, bytes.data() + at, sizeof side);
    at += sizeof side;
    if (side != static_cast<std::uint32_t>(size)) return std::nullopt;
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    // Left until last because it walks the whole file, while the checks above are cheap.
    if (sum != fnv1a(bytes.data(), bytes.size() - sizeof sum)) return std::nullopt;
    const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
    return std::vector<std::uint8_t>(first, first + pixelBytes(size));
}

bool writeCachedTexture(const std::filesystem::path& file, const std::string& key, int size,
                        const std::vector<std::uint8_t>& pixels) {
    if (size < 1 || size > kLargestSize || pixels.size() != pixelBytes(size)) return false;
    return writeFileReplacing(file, serialize(key, size, pixels));
}

std::vector<std::uint8_t> cachedTexturePixels(const std::filesystem::path& folder, const std::string& key,
                                              int size,
                                              const std::function<std::vector<std::uint8_t>()>& make) {
    if (folder.empty()) return make();
    const std::filesystem::path file = textureCacheFile(folder, key);
    if (auto cached = readCachedTexture(file, key, size)) return std::move(*cached);
    std::vector<std::uint8_t> pixels = make();
    // Pixels of the wrong count are refused here but still returned, so such a texture is made
    // again on each call.
    writeCachedTexture(file, key, size, pixels);
    return pixels;
}

}  // namespace rl::app
