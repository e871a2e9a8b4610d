/*
 * Turns a quality level into concrete drawing limits and back into its settings name, and picks a
 * level from a measured frame time. Medium is the baseline: its values are the defaults of
 * QualitySettings, and the other levels overwrite them.
 */
#include "app/window/render_quality.h"

namespace rl::app {

QualitySettings qualitySettings(Quality level) {
    QualitySettings q;
    q.level = level;
    switch (level) {
        case Quality::Low:
            q.shadowMapSize = 0;
            q.landDistance = 800.0f;
            q.fullDetail = 70.0f;
            q.halfDetail = 180.0f;
            q.quarterDetail = 300.0f;
            q.sceneryDistance = 180.0f;
            q.sceneryDensity = 0.45f;
            q.multisamples = 0;
            q.smallestPixels = 1.2f;
            q.renderPixels = 1280 * 720;
            break;
        case Quality::Medium:
            // Nothing to set here, so changing a default in the struct changes medium, and also
            // any field another level leaves alone, such as low's shadowRadius.
            break;
        case Quality::High:
            q.shadowMapSize = 2048;
            q.shadowRadius = 60.0f;
            q.landDistance = 1500.0f;
            q.fullDetail = 200.0f;
            q.halfDetail = 500.0f;
            q.quarterDetail = 1000.0f;
            q.sceneryDistance = 450.0f;
            q.sceneryDensity = 1.0f;
            q.multisamples = 4;
            q.smallestPixels = 0.35f;
            q.renderPixels = 0;
            break;
    }
    return q;
}

QualitySettings fittedToDriver(QualitySettings settings, const DriverTraits& driver) {
    constexpr long long kSoftwarePixels = 1600 * 900;
    // Zero means unlimited, so it needs its own test: high's 0 becomes 1,440,000 pixels, while
    // low's 921,600 is already under the cap and stays.
    if (driver.software && (settings.renderPixels <= 0 || settings.renderPixels > kSoftwarePixels))
        settings.renderPixels = kSoftwarePixels;
    return settings;
}

std::string_view qualityName(Quality level) {
    switch (level) {
        case Quality::Low:
            return "low";
        case Quality::High:
            return "high";
        case Quality::Medium:
            break;
    }
    return "medium";
}

std::optional<Quality> parseQuality(std::string_view name) {
    // Matching goes through qualityName, so both directions share one spelling; an empty or
    // differently cased name gives no value.
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High})
        if (qualityName(q) == name) return q;
    return std::nullopt;
}

Quality qualityForFrame(double milliseconds) {
    // The test frame is a medium frame; a machine that draws it well inside a 60 Hz frame can
    // afford more, one that cannot keep 60 gets less.
    if (milliseconds <= 0.0) return Quality::Medium;
    if (milliseconds < 7.0) return Quality::High;
    // The bounds are exclusive: 7.0 ms is medium and 14.0 ms is low, which leaves a margin below
    // the 16.7 ms of a 60 Hz frame.
    if (milliseconds < 14.0) return Quality::Medium;
    return Quality::Low;
}

}  // namespace rl::app
