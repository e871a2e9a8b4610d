#pragma once
// The three graphics quality levels and what each costs: shadow map size, how far land and
// scenery are drawn, how much scenery there is, and anti-aliasing. The settings file keeps the
// player's choice under "graphicsQuality" ("low", "medium", "high"); empty means not chosen yet,
// and the first start picks one from a measured frame.

#include "app/window/anti_aliasing.h"

#include <optional>
#include <string>
#include <string_view>

namespace rl::app {

enum class Quality { Low, Medium, High };

struct QualitySettings {
    Quality level = Quality::Medium;
    int shadowMapSize = 1024;        // texels square; 0 no shadows
    float shadowRadius = 45.0f;      // metres around the camera's focus that cast shadows
    float landDistance = 1100.0f;    // metres: terrain chunks beyond are not drawn (the haze hides them)
    float fullDetail = 150.0f;       // metres: terrain chunks nearer are drawn at full detail,
    float halfDetail = 400.0f;       // nearer than this at half, then at a quarter,
    float quarterDetail = 700.0f;    // beyond this at an eighth (where the mesh has it)
    float sceneryDistance = 320.0f;  // metres
    float sceneryDensity = 0.8f;     // of the scatter rules' counts
    int multisamples = 0;            // 0 no anti-aliasing
    float smallestPixels = 0.5f;     // things nearer a dot than this radius on screen are not drawn
    // The most pixels the 3D world is drawn with (0 all the window's): a larger window gets the
    // world drawn smaller and stretched, the interface still at its own pixels.
    long long renderPixels = 1600 * 900;
};

QualitySettings qualitySettings(Quality level);
// The settings as drawn on `driver`: a software renderer draws the world with at most medium's
// pixels (stretched onto a larger window), so high there is never less sharp than medium.
QualitySettings fittedToDriver(QualitySettings settings, const DriverTraits& driver);
std::string_view qualityName(Quality level);
std::optional<Quality> parseQuality(std::string_view name);
// The level a machine gets at its first start from the median time of a measured test frame.
Quality qualityForFrame(double milliseconds);

}  // namespace rl::app
