/*
 * Turns a RunRecording into compact bytes and back, and moves those bytes to and from files.
 * encodeReplay writes the header, the events and the steps through Writer, then a check sum over
 * all of it. decodeReplay checks the frame first (magic, size, version, check sum) and only then
 * reads the fields through Reader, in the same order. Reader remembers its first fault, so the
 * decoder can read on and ask for the result at certain points. A change to the order or width of
 * a field on one side needs the same change on the other.
 */
#include "game/replay/replay_codec.h"

#include "game/state/game_rules.h"
#include "platform/engine/base/replacing_write.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace game {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'R', 'L', 'R', 'P'};
constexpr int kVehicleCount = 5;
// Paints run from 0 to 11, the range chosenPaint in the run recorder accepts too; the file holds
// paint + 1, with 0 for none.
constexpr int kPaintCount = 12;

// These bits are written to the file, so their values are part of the format.
enum Changed : std::uint8_t { Throttle = 1, Brake = 2, Steer = 4, Handbrake = 8, Boost = 16, Engine = 32 };
constexpr std::uint8_t kAllChanges = 63;

// The usual table-driven CRC-32, low bit first. The table is built on the first call and holds the
// effect of each byte value; the inversions at start and end make leading zero bytes count.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

class Writer {
public:
    void byte(std::uint8_t b) { m_out.push_back(b); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<std::uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small changes either way stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. The shift by 63 gives all ones for a negative number.
    void zigzag(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // Lowest byte first, whatever the byte order of the machine.
    void fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& bytes() { return m_out; }

private:
    std::vector<std::uint8_t> m_out;
};

// Reads forward; the first fault is kept and every later read returns 0.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    // Keeps the first reason, as later faults tend to follow from it.
    void fail(const std::string& why) {
        if (m_error.empty()) m_error = why;
    }
    bool atEnd() const { return m_at == m_size; }

    std::uint8_t byte() {
        if (!ok()) return 0;
        if (m_at >= m_size) {
            fail("it ends too soon");
            return 0;
        }
        return m_data[m_at++];
    }
    // Ten bytes at most: the tenth lands at shift 63, where only one bit is left, so a value above
    // 1 there is refused. If the data runs out instead, byte() has already failed and its reason
    // stands.
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64 && ok(); shift += 7) {
            const std::uint8_t b = byte();
            if (shift == 63 && b > 1) break;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number in it is malformed");
        return 0;
    }
    // Undoes Writer::zigzag: 5 gives 2 ^ -1 = -3.
    std::int64_t zigzag() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint64_t fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return v;
    }
    // A varint that must lie in [low, high].
    std::uint64_t bounded(std::uint64_t low, std::uint64_t high, const char* what) {
        const std::uint64_t v = varint();
        if (ok() && (v < low || v > high)) fail(std::string("its ") + what + " is out of range");
        // After a fault the caller gets low, so its casts still see a value in range.
        return ok() ? v : low;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    std::string m_error;
};

// Writes each stretch of equal steps once, with only what changed. 100 steps at rest and then 50
// at one throttle value take five bytes: 100, mask 0, then 50, mask 1 and the throttle byte.
void writeSteps(Writer& w, const std::vector<RecordedStep>& steps) {
    RecordedStep previous;  // the run before the first: all at rest
    std::size_t i = 0;
    while (i < steps.size()) {
        const RecordedStep& s = steps[i];
        std::size_t length = 1;
        while (i + length < steps.size() && steps[i + length] == s) ++length;
        std::uint8_t mask = 0;
        if (s.throttle != previous.throttle) mask |= Throttle;
        if (s.brake != previous.brake) mask |= Brake;
        if (s.steer != previous.steer) mask |= Steer;
        if (s.handbrake != previous.handbrake) mask |= Handbrake;
        if (s.boost != previous.boost) mask |= Boost;
        if (s.engine != previous.engine) mask |= Engine;
        w.varint(length);
        w.byte(mask);
        if (mask & Throttle) w.byte(s.throttle);
        if (mask & Brake) w.byte(s.brake);
        // Steering goes in as the difference from the run before. The handbrake, boost and engine
        // flags need no bytes, since a set mask bit means that they flipped.
        if (mask & Steer) w.zigzag(static_cast<std::int64_t>(s.steer) - previous.steer);
        previous = s;
        i += length;
    }
}

// Rebuilds the steps by applying each run's changes to the one before, starting from the same
// resting step as writeSteps.
void readSteps(Reader& r, std::uint32_t count, std::vector<RecordedStep>& steps) {
    RecordedStep current;
    bool first = true;
    steps.reserve(count);
    while (r.ok() && steps.size() < count) {
        const std::uint64_t length = r.varint();
        const std::uint8_t mask = r.byte();
        if (!r.ok()) return;
        // Compared with what is still missing, not by adding, so a huge length cannot overflow the
        // sum. A length of 0 would make no progress.
        if (length == 0 || length > count - steps.size()) return r.fail("its steps do not add up");
        if (mask & ~kAllChanges) return r.fail("a step in it is malformed");
        // Equal runs are written as one: a run that changes nothing only starts the file.
        if (mask == 0 && !first) return r.fail("a step in it is malformed");
        if (mask & Throttle) current.throttle = r.byte();
        if (mask & Brake) current.brake = r.byte();
        if (mask & Steer) {
            // A change of more than full lock to full lock cannot be a step of ours.
            const std::int64_t change = r.zigzag();
            // Tested before the addition below, which an arbitrary 64-bit change could overflow.
            if (change < -2 * kSteerSteps || change > 2 * kSteerSteps)
                return r.fail("its steering is out of range");
            const std::int64_t steer = current.steer + change;
            if (steer < -kSteerSteps || steer > kSteerSteps) return r.fail("its steering is out of range");
            current.steer = static_cast<std::int16_t>(steer);
        }
        if (mask & Handbrake) current.handbrake = !current.handbrake;
        if (mask & Boost) current.boost = !current.boost;
        if (mask & Engine) current.engine = !current.engine;
        first = false;
        steps.insert(steps.end(), static_cast<std::size_t>(length), current);
    }
}

}  // namespace

std::uint32_t replayCheckSum(const std::uint8_t* data, std::size_t size) { return crc32(data, size); }

std::vector<std::uint8_t> encodeReplay(const RunRecording& run) {
    Writer w;
    for (std::uint8_t b : kMagic) w.byte(b);
    w.byte(kReplayFormatVersion);
    w.varint(static_cast<std::uint64_t>(run.level));
    w.varint(static_cast<std::uint64_t>(run.vehicle));
    // Shifted by one so that -1, no paint, is stored as 0; the unsigned varint has no short form
    // for a negative number. finishStep is stored the same way.
    w.varint(static_cast<std::uint64_t>(static_cast<std::int64_t>(run.paint) + 1));
    w.fixed(run.seed, 8);
    std::uint64_t phase = 0;
    // The bit pattern is copied, not a rounded text or scaled value, so the phase comes back
    // exactly.
    std::memcpy(&phase, &run.stepPhase, sizeof phase);
    w.fixed(phase, 8);
    w.varint(static_cast<std::uint64_t>(static_cast<std::int64_t>(run.finishStep) + 1));
    std::uint32_t seconds = 0;
    std::memcpy(&seconds, &run.seconds, sizeof seconds);
    w.fixed(seconds, 4);
    w.varint(static_cast<std::uint64_t>(run.stars));
    w.varint(static_cast<std::uint64_t>(run.coins));
    w.varint(run.steps.size());
    w.varint(run.events.size());
    RunEvent previous;
    for (const RunEvent& e : run.events) {
        w.byte(static_cast<std::uint8_t>(e.kind));
        // Unsigned differences: the events must be in order of step and frame, or these would
        // wrap. RunRecorder::note appends them in that order.
        w.varint(e.step - previous.step);
        w.varint(e.frame - previous.frame);
        previous = e;
    }
    writeSteps(w, run.steps);
    const std::uint32_t crc = crc32(w.bytes().data(), w.bytes().size());
    w.fixed(crc, 4);
    // bytes() returns a reference to the writer's member, so without the move the whole buffer
    // would be copied.
    return std::move(w.bytes());
}

// Magic and version are judged before the check sum, so a foreign file or one of a newer format
// gets its own message and is not called damaged by a sum it may lay out differently.
std::variant<RunRecording, std::string> decodeReplay(const std::uint8_t* data, std::size_t size) {
    // The size comes first: it keeps the comparison here and the version byte below within the
    // data.
    if (size < kMagic.size() + 1 || std::memcmp(data, kMagic.data(), kMagic.size()) != 0)
        return std::string("not a replay file of this game");
    if (size > kMaxReplayBytes) return std::string("the replay file is too large to be one");
    if (data[kMagic.size()] != kReplayFormatVersion)
        return std::string(data[kMagic.size()] > kReplayFormatVersion
                               ? "the replay was made by a newer version of the game"
                               : "the replay file is damaged: unknown format");
    // Magic, version and check sum take 9 bytes; with fewer, the length given to the Reader below
    // would wrap.
    if (size < kMagic.size() + 1 + 4) return std::string("the replay file is damaged: it ends too soon");
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(data[size - 4 + i]) << (8 * i);
    if (crc32(data, size - 4) != stored)
        return std::string("the replay file is damaged: its check sum is wrong");

    // Spans only what lies between the version byte and the check sum, so atEnd means that the
    // fields used up exactly that.
    Reader r(data + kMagic.size() + 1, size - kMagic.size() - 1 - 4);
    RunRecording run;
    run.level = static_cast<int>(r.bounded(0, LevelCount - 1, "level"));
    run.vehicle = static_cast<int>(r.bounded(0, kVehicleCount - 1, "vehicle"));
    run.paint = static_cast<int>(r.bounded(0, kPaintCount, "paint")) - 1;
    run.seed = r.fixed(8);
    const std::uint64_t phaseBits = r.fixed(8);
    std::memcpy(&run.stepPhase, &phaseBits, sizeof run.stepPhase);
    // Written as "not inside" so that a NaN, which fails both comparisons, is refused too; the
    // time below is tested alike.
    if (r.ok() && !(run.stepPhase >= 0.0 && run.stepPhase < 1.0)) r.fail("its step phase is out of range");
    const std::uint64_t finish = r.bounded(0, kMaxReplaySteps, "finish step");
    const std::uint32_t secondsBits = static_cast<std::uint32_t>(r.fixed(4));
    std::memcpy(&run.seconds, &secondsBits, sizeof run.seconds);
    if (r.ok() && !(run.seconds >= 0.0f && run.seconds <= 3600.0f)) r.fail("its time is out of range");
    run.stars = static_cast<int>(r.bounded(0, 3, "star count"));
    run.coins = static_cast<int>(r.bounded(0, 1000000, "coin count"));
    const auto stepCount = static_cast<std::uint32_t>(r.bounded(0, kMaxReplaySteps, "length"));
    const auto eventCount = static_cast<std::uint32_t>(r.bounded(0, kMaxReplayEvents, "event count"));
    // finish is still the stored value, one more than the step: a finish at step 2000 is 2001 here
    // and needs at least 2001 steps.
    if (r.ok() && finish > stepCount) r.fail("it finishes after its end");
    run.finishStep = static_cast<std::int32_t>(finish) - 1;

    RunEvent previous;
    for (std::uint32_t i = 0; i < eventCount && r.ok(); ++i) {
        const std::uint8_t kind = r.byte();
        if (r.ok() && (kind == 0 || kind > kLastEventKind)) r.fail("an event in it is of no known kind");
        const std::uint64_t step = previous.step + r.varint();
        const std::uint64_t frame = previous.frame + r.varint();
        // A step equal to stepCount is allowed: the event came after the last step. The frame must
        // fit 32 bits before the cast below.
        if (r.ok() && (step > stepCount || frame > 0xFFFFFFFFu)) r.fail("an event in it lies after its end");
        RunEvent e{static_cast<RunEventKind>(kind), static_cast<std::uint32_t>(step),
                   static_cast<std::uint32_t>(frame)};
        run.events.push_back(e);
        previous = e;
    }
    readSteps(r, stepCount, run.steps);
    if (r.ok() && !r.atEnd()) r.fail("it holds more than a replay");
    if (!r.ok()) return "the replay file is damaged: " + r.error();
    return run;
}

// Returns an empty string when the file is written, else a line for the player or the log.
std::string writeReplayFile(const std::filesystem::path& file, const RunRecording& run) {
    const std::vector<std::uint8_t> bytes = encodeReplay(run);
    // Written beside and renamed over, so that a cut write never leaves half a replay.
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!rl::writeFileReplacing(file, view)) return "cannot write the replay to " + file.string();
    return {};
}

std::variant<RunRecording, std::string> readReplayFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot open the replay " + file.string();
    std::vector<std::uint8_t> bytes;
    char buffer[16384];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last, short read also sets the stream's fail state, but gcount still tells what it
        // brought, so the tail is kept before the loop ends.
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        // Checked after each chunk, so an oversized file is given up soon after the limit and not
        // read whole.
        if (bytes.size() > kMaxReplayBytes) return file.string() + ": the replay file is too large to be one";
    }
    if (in.bad()) return "cannot read the replay " + file.string();
    auto decoded = decodeReplay(bytes.data(), bytes.size());
    if (auto* error = std::get_if<std::string>(&decoded)) return file.string() + ": " + *error;
    return decoded;
}

}  // namespace game
