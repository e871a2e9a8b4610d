#pragma once
// The stages of a drawn frame, and what the driver counted for each: the triangles it was sent
// and the fragment shader runs it made.

#include <array>
#include <cstdint>
#include <string_view>

namespace rl::app {

// Upscale: the world's smaller picture stretched onto the window.
enum class DrawStage { Shadow, Objects, Terrain, Dressing, Sky, SeeThrough, Upscale, Interface };
constexpr std::size_t kDrawStages = 8;
std::string_view drawStageName(DrawStage stage);

struct StageCounts {
    std::uint64_t primitives = 0;  // sent to the driver
    std::uint64_t fragments = 0;   // fragment shader runs
};

struct PipelineCounts {
    std::array<StageCounts, kDrawStages> stages{};
    std::uint64_t pixels = 0;  // of the frame's drawable
    std::uint64_t primitives() const;
    std::uint64_t fragments() const;
    double fragmentsPerPixel() const;
};

}  // namespace rl::app
