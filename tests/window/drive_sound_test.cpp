// The driving sounds: an engine note whose pitch follows the revs for every vehicle (recorded to a
// WAV file a person can listen to), squeal only while the tyres slip, and silence when nothing drives.

#include "app/window/drive_synth.h"
#include "app/window/sound_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rl::app::test {
namespace {

// Renders engine notes with DriveSynth and measures them, and checks the slip and rumble functions
// against tables and comparisons. A vehicle's character, revs and load go through engineAt into
// half a second of samples; pitchHz finds their pitch and writeWav keeps them for listening. The
// synth, the pitch search and the WAV header share one sample rate, so a measured lag in samples
// turns straight into hertz.
constexpr int kRate = 16000;

// 16-bit mono PCM.
void writeWav(const std::filesystem::path& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows its own eight bytes: 4 for WAVE, 24 for the format chunk
    // and 8 for the data header, then the samples. 24000 samples make 48000 bytes, so 48036 goes
    // here.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second: one channel of two-byte samples gives 32000. The next two fields are the
    // bytes per frame and the bits per sample, and must agree with it.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The clamp keeps a loud sample from overflowing the 16-bit cast: 1.5 becomes 32767, not a
    // wrapped value.
    for (float x : samples)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(x, -1.0f, 1.0f) * 32767.0f)));
}

// The strongest repeat period's frequency (autocorrelation), between 10 and 800 Hz: the first lag
// that comes within a tenth of the best, so that a note is not heard an octave low.
float pitchHz(const std::vector<float>& x) {
    // In samples, 800 Hz is a lag of 20 and 10 Hz a lag of 1600.
    const int minLag = kRate / 800, maxLag = kRate / 10;
    // Each lag sums the same number of products, so the sums compare fairly and x[i + lag] stays
    // inside. The input must be longer than 1600 samples or this unsigned subtraction wraps; 8000
    // samples leave 6400.
    const std::size_t n = x.size() - static_cast<std::size_t>(maxLag);
    std::vector<double> r(static_cast<std::size_t>(maxLag) + 1, 0.0);
    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) sum += x[i] * x[i + static_cast<std::size_t>(lag)];
        r[static_cast<std::size_t>(lag)] = sum;
        best = std::max(best, sum);
    }
    // Both neighbours are read, so the two end lags are left out. Requiring a local peak skips the
    // high shoulder at short lags. A note repeating every 200 samples peaks about equally at 200
    // and 400; taking the first gives 80 Hz, not 40.
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
        const double v = r[static_cast<std::size_t>(lag)];
        if (v >= 0.9 * best && v >= r[static_cast<std::size_t>(lag) - 1] &&
            v >= r[static_cast<std::size_t>(lag) + 1])
            return static_cast<float>(kRate) / static_cast<float>(lag);
    }
    return 0.0f;
}

// A new synth for each call, so no note carries over the revs or load of the one before. The first
// half second is thrown away and the second is returned.
std::vector<float> engineAt(const EngineCharacter& character, float rpm, float load) {
    DriveSynth synth(kRate);
    DriveSound sound;
    sound.engineRpm = rpm;
    sound.engineLoad = load;
    sound.engineGain = 0.5f;
    sound.character = character;
    synth.set(sound);
    synth.renderMono(kRate / 2);  // glided to its revs
    return synth.renderMono(kRate / 2);
}

TEST(EngineNote, PitchRisesWithEngineSpeedForEveryVehicle) {
    // mkdtemp writes the chosen name over the six X's, so the string has to be mutable. The folder
    // is left behind on purpose: its path is printed at the end.
    std::string folder = (std::filesystem::temp_directory_path() / "ridgeline-engine-note-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const float revs[] = {900.0f, 2500.0f, 5000.0f};
    for (int vehicle = 0; vehicle < 5; ++vehicle) {
        SCOPED_TRACE(vehicle);
        const EngineCharacter character = engineCharacter(vehicle);
        std::vector<float> recording;
        float last = 0.0f;
        for (float rpm : revs) {
            const std::vector<float> note = engineAt(character, rpm, 0.6f);
            recording.insert(recording.end(), note.begin(), note.end());
            const float pitch = pitchHz(note);
            // The note is the firing rate or the crank's turn: either way it scales with the revs.
            const float firing = rpm / 60.0f * static_cast<float>(character.cylinders) * 0.5f;
            // A cylinder of a four-stroke engine fires every second turn, hence the half. With
            // four cylinders at 2500 rpm the crank turns 41.7 times a second and the firing rate
            // is 83.3, so 37.5 to 91.7 Hz passes. At 900 rpm the lower bound is 13.5 Hz, still
            // above the 10 Hz that pitchHz can find.
            EXPECT_GT(pitch, last) << rpm << " rpm";
            EXPECT_GT(pitch, 0.9f * rpm / 60.0f) << rpm << " rpm";
            EXPECT_LT(pitch, 1.1f * firing) << rpm << " rpm";
            last = pitch;
        }
        writeWav(std::filesystem::path(folder) / ("engine_vehicle_" + std::to_string(vehicle) + ".wav"),
                 recording);
    }
    std::printf("engine notes at 900, 2500 and 5000 rpm: %s\n", folder.c_str());
}

TEST(EngineNote, LoadMakesItLouderAndNoGainIsSilence) {
    auto rms = [](const std::vector<float>& x) {
        double s = 0.0;
        for (float v : x) s += static_cast<double>(v) * v;
        return std::sqrt(s / static_cast<double>(x.size()));
    };
    const EngineCharacter c = engineCharacter(2);
    EXPECT_GT(rms(engineAt(c, 3000.0f, 1.0f)), 1.15 * rms(engineAt(c, 3000.0f, 0.0f)));
    DriveSynth quiet(kRate);
    DriveSound idle;
    idle.engineRpm = 3000.0f;
    idle.engineLoad = 1.0f;
    idle.speed = 30.0f;  // no gain anywhere: not even the wind
    quiet.set(idle);
    // Compared exactly, without a tolerance: high revs, full load and speed must not leak even a
    // faint sample through.
    for (float x : quiet.renderMono(4000)) ASSERT_EQ(x, 0.0f);
}

TEST(TyreSlip, SquealsOnlyWhileTheTyresSlip) {
    struct Case {
        const char* what;
        float forward, sideways, brake;
        bool handbrake;
        bool slips;
    };
    // The cases come in near pairs: 0.9 sideways grips while 4.0 slides, 1.0 slides once the
    // handbrake is on, and a full brake counts only when the car is moving.
    const Case cases[] = {
        {"cruising straight", 20.0f, 0.1f, 0.0f, false, false},
        {"a brisk, gripping bend", 15.0f, 0.9f, 0.0f, false, false},
        {"standing still, brake held", 0.0f, 0.0f, 1.0f, false, false},
        {"a drift", 15.0f, 4.0f, 0.0f, false, true},
        {"a handbrake turn", 12.0f, 1.0f, 0.0f, true, true},
        {"a hard stop from speed", 20.0f, 0.0f, 1.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float slip = tyreSlip(c.forward, c.sideways, c.brake, c.handbrake);
        if (c.slips) {
            EXPECT_GT(slip, 0.2f);
        } else {
            EXPECT_EQ(slip, 0.0f);
        }
        EXPECT_LE(slip, 1.0f);
    }
    EXPECT_GT(tyreSlip(15.0f, 5.0f, 0.0f, false), tyreSlip(15.0f, 2.5f, 0.0f, false))
        << "more slide, more squeal";
}

TEST(Rumble, TheFatalFallShakesHardestLandingsByImpactPickupsTick) {
    EXPECT_EQ(rumbleFor({}, 0.0f).milliseconds, 0) << "nothing happened: no rumble";
    EXPECT_EQ(rumbleFor({"click", "lowfuel"}, 0.0f).milliseconds, 0)
        << "menu and warning sounds are not felt";
    const Rumble pickup = rumbleFor({"coin"}, 0.0f);
    const Rumble softLanding = rumbleFor({}, 0.2f);
    const Rumble hardLanding = rumbleFor({}, 1.0f);
    // The coin and the middling impact come in the same call as the explosion, and the result must
    // still beat a landing at full impact, so neither may replace or weaken the fall.
    const Rumble fall = rumbleFor({"coin", "explosion"}, 0.5f);
    EXPECT_GT(pickup.milliseconds, 0);
    EXPECT_GT(hardLanding.low, softLanding.low);
    EXPECT_GT(fall.low + fall.high, hardLanding.low + hardLanding.high);
    EXPECT_GT(fall.milliseconds, pickup.milliseconds);
}

}  // namespace
}  // namespace rl::app::test
