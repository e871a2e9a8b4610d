// The replay file: a run survives the round trip to the bit, stays small, and every file that is
// not exactly one of ours is refused with a line that says so.

#include "game/replay/replay_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace game {
namespace {

// A minute of a plausible drive: the gas held, eased steering in bends, the handbrake now and then.
RunRecording minuteOfDriving() {
    RunRecording run;
    run.level = 7;
    run.vehicle = 2;
    run.paint = 4;
    run.seed = 0x0123456789abcdefull;
    run.stepPhase = 0.0133;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        RecordedStep s;
        s.engine = i >= 60;
        s.throttle = i >= 60 && i % 400 < 350 ? 255 : 0;
        s.brake = i % 400 >= 370 ? 255 : 0;
        const double bend = std::sin(i * 0.01);
        s.steer = static_cast<std::int16_t>(std::lround(std::abs(bend) > 0.6 ? bend * kSteerSteps : 0.0));
        s.handbrake = i % 997 < 5;
        s.boost = i % 1500 > 1400;
        run.steps.push_back(s);
    }
    run.events = {{RunEventKind::OverviewLeft, 0, 3},
                  {RunEventKind::EngineOn, 1, 4},
                  {RunEventKind::Respawn, 1200, 1500},
                  {RunEventKind::Finish, 2800, 3361}};
    run.finishStep = 2800;
    run.seconds = 55.25f;
    run.stars = 2;
    run.coins = 31;
    return run;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Bytes changed by the case and then sealed with a good check sum, so that the reader's own checks
// have to find the fault.
std::vector<std::uint8_t> resealed(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() - 4);
    const std::uint32_t crc = crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return bytes;
}

std::string refusal(const std::vector<std::uint8_t>& bytes) {
    auto decoded = decodeReplay(bytes.data(), bytes.size());
    return std::holds_alternative<std::string>(decoded) ? std::get<std::string>(decoded) : "accepted";
}

TEST(ReplayCodec, RoundTripKeepsEveryStepAndStaysSmall) {
    const RunRecording run = minuteOfDriving();
    const std::vector<std::uint8_t> bytes = encodeReplay(run);
    auto decoded = decodeReplay(bytes.data(), bytes.size());
    ASSERT_TRUE(std::holds_alternative<RunRecording>(decoded)) << std::get<std::string>(decoded);
    EXPECT_EQ(std::get<RunRecording>(decoded), run);
    EXPECT_LT(bytes.size(), 8u * 1024u) << "a minute of driving should take a few KB";

    RunRecording unfinished;  // no steps, no result: still a file
    const auto empty = encodeReplay(unfinished);
    auto back = decodeReplay(empty.data(), empty.size());
    ASSERT_TRUE(std::holds_alternative<RunRecording>(back));
    EXPECT_FALSE(std::get<RunRecording>(back).finished());
}

TEST(ReplayCodec, QuantizedControlsDriveWhatIsKept) {
    rl::vehicle::StepControls c;
    c.input = {0.5f, 1.0f, -0.3337f, true, false};
    c.engineRunning = true;
    const RecordedStep kept = quantize(c);
    EXPECT_EQ(quantize(controlsOf(kept)), kept) << "a kept step must come back as itself";
    c.input.steer = 7.0f;  // out of range: full lock
    EXPECT_EQ(quantize(c).steer, kSteerSteps);
}

TEST(ReplayCodec, RefusesWhatIsNotExactlyAReplay) {
    const std::vector<std::uint8_t> good = encodeReplay(minuteOfDriving());
    // Offsets into the header: magic 0..3, version 4, level 5.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a replay file"});
    cases.push_back({"a picture", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}, "not a replay file"});
    cases.push_back({"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 40), "damaged"});
    {
        auto b = good;
        b[good.size() / 2] ^= 0x10;
        cases.push_back({"one bit flipped", b, "check sum"});
    }
    {
        auto b = good;
        b[4] = kReplayFormatVersion + 1;
        cases.push_back({"a newer format", b, "newer version"});
    }
    {
        auto b = good;
        b[5] = 20;  // level 21 of 20
        cases.push_back({"a level the game lacks", resealed(b), "level is out of range"});
    }
    {
        auto b = good;
        b.insert(b.end() - 4, 0x00);
        cases.push_back({"a byte too many", resealed(b), "more than a replay"});
    }
    {
        auto b = good;
        b.erase(b.end() - 6, b.end() - 4);
        cases.push_back({"steps missing at the end", resealed(b), "damaged"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = refusal(c.bytes);
        EXPECT_NE(why, "accepted");
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace game
