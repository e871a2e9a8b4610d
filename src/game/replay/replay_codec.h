#pragma once
// The replay file: a run as a few KB to share. Little-endian, delta-coded:
//
//   "RLRP" version(1)  varint level, vehicle, paint+1   u64 seed   f64 step phase
//   varint finishStep+1 (0: unfinished)   f32 seconds   varint stars, coins
//   varint step count   varint event count
//   events: kind(1) varint step-delta, frame-delta (from the previous event)
//   steps: runs of equal steps: varint length (>= 1), mask(1) of what changed from the run before
//          (1 throttle, 2 brake, 4 steer, 8 handbrake, 16 boost, 32 engine), then throttle(1),
//          brake(1), steer (zigzag varint of the change), in that order, for those that changed
//   u32 CRC-32 of every byte before it
//
// The reader is strict: anything that is not exactly this (a foreign file, a cut or altered one, a
// value out of range, a byte too many) is refused with a line that says what is wrong.

#include "game/replay/run_recording.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace game {

inline constexpr std::uint8_t kReplayFormatVersion = 1;
inline constexpr std::size_t kMaxReplayBytes = 4u << 20;           // an hour is a few hundred KB at most
inline constexpr std::uint32_t kMaxReplaySteps = 50u * 60u * 60u;  // an hour of 0.02 s steps
inline constexpr std::uint32_t kMaxReplayEvents = 10000;

std::vector<std::uint8_t> encodeReplay(const RunRecording& run);
// The file's CRC-32 over `size` bytes (its last four bytes hold it over all before them).
std::uint32_t replayCheckSum(const std::uint8_t* data, std::size_t size);
// The run, or why the bytes are not a replay this game can play.
std::variant<RunRecording, std::string> decodeReplay(const std::uint8_t* data, std::size_t size);

// Files: false / an error line when it cannot be written or read.
std::string writeReplayFile(const std::filesystem::path& file, const RunRecording& run);
std::variant<RunRecording, std::string> readReplayFile(const std::filesystem::path& file);

}  // namespace game
