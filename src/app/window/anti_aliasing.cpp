/*
 * Picks the edge smoothing from what the driver reports. currentDriverTraits asks the GL context,
 * with softwareRenderer judging the renderer's name, and chooseAntiAliasing weighs those traits
 * against the samples wanted.
 */
#include "app/window/anti_aliasing.h"

#include "app/window/gl_api.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace rl::app {

bool softwareRenderer(std::string_view rendererName) {
    std::string lower(rendererName);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "swrast", "software"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

AntiAliasing chooseAntiAliasing(int samples, const DriverTraits& driver) {
    if (samples <= 0) return AntiAliasing::None;
    // No lower sample count is tried: 4 wanted with a maximum of 2 gives Fxaa, not two samples.
    if (driver.software || driver.maxSamples < samples) return AntiAliasing::Fxaa;
    return AntiAliasing::Multisample;
}

std::string_view antiAliasingName(AntiAliasing choice) {
    switch (choice) {
        case AntiAliasing::Multisample:
            return "multisampling";
        case AntiAliasing::Fxaa:
            return "FXAA";
        case AntiAliasing::None:
            break;
    }
    return "none";
}

DriverTraits currentDriverTraits() {
    DriverTraits traits;
    traits.software = softwareRenderer(gl::rendererName());
    // Starts at 0 so that a query that writes nothing reads as no multisampling.
    GLint samples = 0;
    gl::GetIntegerv(GL_MAX_SAMPLES, &samples);
    traits.maxSamples = samples;
    return traits;
}

}  // namespace rl::app
