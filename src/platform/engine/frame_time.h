#pragma once
// The clock of the frame loop. Read once per frame: every hook of a frame sees the same values.

#include <cstdint>

namespace rl {

struct FrameTime {
    double time = 0.0;               // scaled seconds since launch
    double unscaledTime = 0.0;       // real seconds since launch
    double deltaTime = 0.0;          // scaled seconds of this frame (the fixed step inside a fixed step)
    double unscaledDeltaTime = 0.0;  // real seconds of this frame
    std::int64_t frameCount = 0;     // frames started since launch; the first frame is 1
    float timeScale = 1.0f;          // 1 normal; the game freezes with 0.0001 or 0.00001
    double maximumDeltaTime = 0.0;   // cap on one frame's real delta; 0 = no cap (the runner's choice)
    double fixedDeltaTime = 0.02;    // physics step, seconds of scaled time
};

}  // namespace rl
