/*
 * Gives each draw stage its text name and sums the per-stage counts into totals for a whole frame.
 */
#include "app/window/pipeline_counts.h"

namespace rl::app {

std::string_view drawStageName(DrawStage stage) {
    switch (stage) {
        case DrawStage::Shadow:
            return "shadow";
        case DrawStage::Objects:
            return "objects";
        case DrawStage::Terrain:
            return "terrain";
        case DrawStage::Dressing:
            return "dressing";
        case DrawStage::Sky:
            return "sky";
        case DrawStage::SeeThrough:
            return "see_through";
        case DrawStage::Upscale:
            return "upscale";
        case DrawStage::Interface:
            break;
    }
    // Interface breaks out of the switch to here, so a value outside the enum would also be named
    // "interface".
    return "interface";
}

std::uint64_t PipelineCounts::primitives() const {
    std::uint64_t sum = 0;
    for (const StageCounts& s : stages) sum += s.primitives;
    return sum;
}

std::uint64_t PipelineCounts::fragments() const {
    std::uint64_t sum = 0;
    for (const StageCounts& s : stages) sum += s.fragments;
    return sum;
}

// Average shader runs per drawable pixel: 3,000,000 fragments over 2,000,000 pixels gives 1.5. A
// frame of zero pixels gives 0 instead of a division by zero.
double PipelineCounts::fragmentsPerPixel() const {
    return pixels ? static_cast<double>(fragments()) / static_cast<double>(pixels) : 0.0;
}

}  // namespace rl::app
