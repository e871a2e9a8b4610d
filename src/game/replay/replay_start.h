#pragma once
// Starts the replay of a run: the level scene of its level with its vehicle, driven by the recording.

#include "game/replay/run_recording.h"

namespace rl {
class Engine;
}

namespace game {

// Asks for the level scene (it loads at the end of the frame); the run's level and vehicle become
// the chosen ones, as a replay drives them.
// `watch`: the player watches it (see RunRecorder::watchNext).
void startReplay(rl::Engine& engine, RunRecording run, bool watch = false);

}  // namespace game
