/*
 * Saves a built track as one binary file and loads it back if the file still fits. serialize
 * writes a magic, the key and then the fields in a fixed order; readCachedTrack reads them in that
 * same order, then checks the counts and indices that later code relies on before it hands the
 * track out. Writer and Reader copy plain values as raw memory and put a 64-bit count before
 * strings and lists. A field added to the track has to go into both functions at the same place.
 */
#include "content/track/track_cache.h"

#include "platform/engine/base/bounded_file.h"
#include "platform/engine/base/replacing_write.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace rl::content {
namespace {

constexpr char kMagic[8] = {'R', 'L', 'T', 'R', 'A', 'C', 'K', '1'};
// Checked before memory is set aside, so a damaged count cannot ask for a huge allocation.
constexpr std::uint64_t kMaxItems = 1u << 24;  // more than any level has of anything
constexpr std::size_t kKeptPerLevel = 3;       // files of other keys kept beside the newest

// Mixes in one byte at a time, wrapping at 64 bits. The start value is a parameter so that one
// text's hash can continue from another's. The cast keeps bytes above 127 from being sign-extended
// into the upper bits.
std::uint64_t fnv1a(std::string_view text, std::uint64_t h = 1469598103934665603ull) {
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// The running program's file: its size and time of change, as good as a build identity here.
std::string programIdentity() {
    struct stat s {};
    if (::stat("/proc/self/exe", &s) != 0) return "unknown";
    // The nanoseconds tell apart two builds of equal size made within the same second.
    return std::to_string(s.st_size) + "-" + std::to_string(s.st_mtim.tv_sec) + "." +
           std::to_string(s.st_mtim.tv_nsec);
}

// Values go out as they lie in memory, padding and byte order included, so the bytes suit only a
// program with the same type layouts. The program identity in the key is there to separate such
// builds.
class Writer {
public:
    template <class T>
    void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        m_out.append(reinterpret_cast<const char*>(&v), sizeof(T));
    }
    template <class T>
    void putVector(const std::vector<T>& v) {
        put(static_cast<std::uint64_t>(v.size()));
        if (!v.empty()) m_out.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
    }
    void putString(const std::string& s) {
        put(static_cast<std::uint64_t>(s.size()));
        m_out.append(s);
    }
    const std::string& bytes() const { return m_out; }

private:
    std::string m_out;
};

// Borrows the bytes, which must outlive it. A failed read may already have consumed the count, so
// after the first false the reader is of no further use.
class Reader {
public:
    explicit Reader(std::string_view in) : m_in(in) {}
    template <class T>
    bool get(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        // The position never passes the end, since each read checks before it advances; the
        // subtraction therefore cannot wrap below zero.
        if (m_in.size() - m_at < sizeof(T)) return false;
        std::memcpy(&v, m_in.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    template <class T>
    bool getVector(std::vector<T>& v) {
        std::uint64_t n = 0;
        // Dividing the bytes left, instead of multiplying the count, avoids overflow: with 20
        // bytes left and 8-byte items, a count of 3 fails because only 2 fit.
        if (!get(n) || n > kMaxItems || (m_in.size() - m_at) / sizeof(T) < n) return false;
        v.resize(static_cast<std::size_t>(n));
        if (n) std::memcpy(v.data(), m_in.data() + m_at, static_cast<std::size_t>(n) * sizeof(T));
        m_at += static_cast<std::size_t>(n) * sizeof(T);
        return true;
    }
    bool getString(std::string& s) {
        std::uint64_t n = 0;
        if (!get(n) || n > kMaxItems || m_in.size() - m_at < n) return false;
        s.assign(m_in.data() + m_at, static_cast<std::size_t>(n));
        m_at += static_cast<std::size_t>(n);
        return true;
    }
    bool atEnd() const { return m_at == m_in.size(); }

private:
    std::string_view m_in;
    std::size_t m_at = 0;
};

// Volumes and nodes hold strings: field by field.
void putVolume(Writer& w, const Volume& v) {
    w.putString(v.tag);
    w.put(v.centre);
    w.put(v.rotation);
    w.put(v.halfExtents);
    w.put(v.distance);
    w.put(v.group);
}
// The && chain reads from left to right and stops at the first failure, so its order must match
// putVolume.
bool getVolume(Reader& r, Volume& v) {
    return r.getString(v.tag) && r.get(v.centre) && r.get(v.rotation) && r.get(v.halfExtents) &&
           r.get(v.distance) && r.get(v.group);
}
void putNode(Writer& w, const TrackNode& n) {
    w.putString(n.name);
    w.put(n.parent);
    w.put(n.local);
    w.put(n.kind);
    w.put(n.volume);
}
bool getNode(Reader& r, TrackNode& n) {
    return r.getString(n.name) && r.get(n.parent) && r.get(n.local) && r.get(n.kind) && r.get(n.volume);
}
template <class T, class Put>
void putList(Writer& w, const std::vector<T>& list, Put put) {
    w.put(static_cast<std::uint64_t>(list.size()));
    for (const T& item : list) put(w, item);
}
template <class T, class Get>
bool getList(Reader& r, std::vector<T>& list, Get get) {
    std::uint64_t n = 0;
    if (!r.get(n) || n > kMaxItems) return false;
    list.clear();
    // Items with strings have no fixed size, so the count cannot be checked against the bytes
    // left. The list grows item by item instead, and a false count ends at the first read that
    // runs out.
    for (std::uint64_t i = 0; i < n; ++i) {
        T item;
        if (!get(r, item)) return false;
        list.push_back(std::move(item));
    }
    return true;
}

std::string serialize(const std::string& key, const TrackData& t) {
    Writer w;
    for (char c : kMagic) w.put(c);
    // The key comes before the track data, so a reader with another key stops without parsing the
    // rest.
    w.putString(key);
    w.put(t.levelIndex);
    w.put(t.terrain.countX);
    w.put(t.terrain.countZ);
    w.put(t.terrain.cellSize);
    w.put(t.terrain.origin);
    w.putVector(t.terrain.heights);
    w.putVector(t.road);
    w.putVector(t.roadMesh.vertices);
    w.putVector(t.roadMesh.indices);
    w.put(t.startPose);
    w.put(t.startLineDistance);
    w.put(t.finishDistance);
    putList(w, t.volumes, putVolume);
    putList(w, t.nodes, putNode);
    w.putVector(t.hazards);
    putList(w, t.verges, putVolume);
    w.putVector(t.overview);
    w.put(t.overviewSeconds);
    w.put(t.threeStarSeconds);
    w.put(t.layoutAttempts);
    return w.bytes();
}

}  // namespace

std::filesystem::path trackCacheFolder() {
    // Relative paths are passed over as if unset; otherwise the cache would move with the working
    // directory.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return std::filesystem::path(cache) / "ridgeline" / "tracks";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".cache" / "ridgeline" / "tracks";
    return {};
}

std::string trackCacheKey(const LevelData& data) {
    // The hash of the level's JSON is the start value for the hash of the program identity, so a
    // change in either gives another key.
    const std::uint64_t h = fnv1a(programIdentity(), fnv1a(levelDataToJson(data)));
    // Sixteen hex digits and the closing null; leading zeros keep the length fixed.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::filesystem::path trackCacheFile(const std::filesystem::path& folder, int levelIndex,
                                     const std::string& key) {
    char name[64];
    std::snprintf(name, sizeof name, "level_%02d-%s.bin", levelIndex, key.c_str());
    return folder / name;
}

std::optional<TrackData> readCachedTrack(const std::filesystem::path& file, const std::string& key) {
    // Anything but a file of ours of a sane size (a link, a device, a FIFO, a huge file) is a miss.
    const BoundedRead read = readBoundedFile(file, kMaxTrackCacheBytes, Links::Refuse);
    if (!read.ok()) return std::nullopt;
    Reader r(read.bytes);
    for (char expected : kMagic) {
        char c = 0;
        if (!r.get(c) || c != expected) return std::nullopt;
    }
    std::string storedKey;
    // The key inside the file is compared too, so a file renamed to another key's name is still a
    // miss.
    if (!r.getString(storedKey) || storedKey != key) return std::nullopt;
    TrackData t;
    // Same order as serialize. The closing atEnd turns away files with bytes left over, which
    // would mean the fields did not line up.
    const bool ok = r.get(t.levelIndex) && r.get(t.terrain.countX) && r.get(t.terrain.countZ) &&
                    r.get(t.terrain.cellSize) && r.get(t.terrain.origin) && r.getVector(t.terrain.heights) &&
                    r.getVector(t.road) && r.getVector(t.roadMesh.vertices) &&
                    r.getVector(t.roadMesh.indices) && r.get(t.startPose) && r.get(t.startLineDistance) &&
                    r.get(t.finishDistance) && getList(r, t.volumes, getVolume) &&
                    getList(r, t.nodes, getNode) && r.getVector(t.hazards) &&
                    getList(r, t.verges, getVolume) && r.getVector(t.overview) && r.get(t.overviewSeconds) &&
                    r.get(t.threeStarSeconds) && r.get(t.layoutAttempts) && r.atEnd();
    if (!ok) return std::nullopt;
    // What the rest of the game takes for granted of a built track.
    const std::size_t cells =
        static_cast<std::size_t>(t.terrain.countX) * static_cast<std::size_t>(t.terrain.countZ);
    // A negative count becomes a huge unsigned number in the product above, so the size comparison
    // means something only together with the two signed tests.
    if (t.terrain.countX < 2 || t.terrain.countZ < 2 || t.terrain.heights.size() != cells)
        return std::nullopt;
    for (std::uint32_t i : t.roadMesh.indices)
        if (i >= t.roadMesh.vertices.size()) return std::nullopt;
    for (std::size_t i = 0; i < t.nodes.size(); ++i) {
        const TrackNode& n = t.nodes[i];
        // A parent must stand earlier in the list, or be -1 for none. That rules out cycles and
        // lets one forward pass resolve the nodes; node 0 can only have -1.
        if (n.parent >= static_cast<int>(i) || n.parent < -1) return std::nullopt;
        if (n.volume < -1 || n.volume >= static_cast<int>(t.volumes.size())) return std::nullopt;
    }
    for (const Hazard& h : t.hazards)
        if (h.volume < -1 || h.volume >= static_cast<int>(t.volumes.size())) return std::nullopt;
    return t;
}

bool writeCachedTrack(const std::filesystem::path& file, const std::string& key, const TrackData& track) {
    // The new file is in place before any old one is removed, so a failed write costs nothing
    // already stored.
    if (!writeFileReplacing(file, serialize(key, track))) return false;
    std::error_code ec;
    // The same level's other files, newest first: the few newest stay (other programs' own).
    const std::string stem = file.filename().string().substr(0, std::string("level_00-").size());
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> others;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // The stem includes the dash after the level number, so only this level's files match; the
        // file just written is left out and does not count towards those kept.
        if (entry.path() == file || name.rfind(stem, 0) != 0) continue;
        others.emplace_back(entry.last_write_time(ec), entry.path());
    }
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // With five other files, the two oldest go. A removal that fails is only noted in ec, and the
    // result stays true because the track itself was written.
    for (std::size_t i = kKeptPerLevel; i < others.size(); ++i) std::filesystem::remove(others[i].second, ec);
    return true;
}

}  // namespace rl::content
