#pragma once
// The game's sounds, synthesized by name at start-up (no recorded assets): "coin", "star",
// "checkpoint", "magnet", "fuelcan", "explosion", "finish", "starreveal", "click", "lowfuel",
// "counting", "claim", "thump"; any other name gets a plain beep. Mono samples in -1..1.

#include <string_view>
#include <vector>

namespace rl::app {

inline constexpr int kSampleRate = 48000;  // samples per second

// `seconds` is the length the scene gave the clip; the sound is shaped to fill it.
std::vector<float> synthesizeClip(std::string_view name, double seconds, int sampleRate = kSampleRate);
// Whether `name` has its own recipe (not the beep).
bool knownClip(std::string_view name);

}  // namespace rl::app
