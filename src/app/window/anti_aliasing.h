#pragma once
// How the world's edges are smoothed: several samples a pixel where the driver offers them and
// draws them in hardware, else a post pass that finds the edges in the finished picture and
// blends across them (FXAA). A software renderer rasterises every sample on the CPU: 4x
// multisampling cost it three times the frame, the post pass a few milliseconds.

#include <string_view>

namespace rl::app {

enum class AntiAliasing { None, Multisample, Fxaa };

// What the drawing context can do, asked once it is current.
struct DriverTraits {
    bool software = false;  // the CPU rasterises (GL_RENDERER names a software rasteriser)
    int maxSamples = 0;     // the most samples a multisampled target may have (GL_MAX_SAMPLES)
};

// True for the renderers that draw on the CPU ("llvmpipe (LLVM 15.0.6, 256 bits)", softpipe ...).
bool softwareRenderer(std::string_view rendererName);
// The smoothing for a quality that asks for `samples` a pixel (0: none).
AntiAliasing chooseAntiAliasing(int samples, const DriverTraits& driver);
std::string_view antiAliasingName(AntiAliasing choice);

// The current context's traits (needs a current context).
DriverTraits currentDriverTraits();

}  // namespace rl::app
