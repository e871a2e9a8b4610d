// The five vehicles must feel like their showroom bars: on the proving ground, each measured
// figure orders them the way its bar does, and the best is well ahead of the worst.

#include "content/vehicles/vehicle_catalogue.h"
#include "platform/vehicle/proving_ground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace rl::content::test {
namespace {

struct Figure {
    const char* name;
    int bar;              // index of the showroom bar: 0 speed, 1 acceleration, 2 grip, 3 braking
    bool higherIsBetter;  // top speed and grip; times and distances are better low
    float (*read)(const vehicle::DrivingFigures&);
};

const Figure kFigures[] = {
    {"top speed (km/h)", 0, true, [](const vehicle::DrivingFigures& f) { return f.topSpeedKmh; }},
    {"0-60 km/h (s)", 1, false, [](const vehicle::DrivingFigures& f) { return f.zeroTo60Seconds; }},
    {"grip on a 30 m circle (g)", 2, true, [](const vehicle::DrivingFigures& f) { return f.circleGripG; }},
    {"braking from 60 km/h (m)", 3, false, [](const vehicle::DrivingFigures& f) { return f.brakingMetres; }},
};

TEST(DrivingFeel, EachFigureOrdersTheVehiclesAsItsBarAndTheSpreadIsFelt) {
    std::vector<vehicle::DrivingFigures> measured;
    for (int i = 0; i < kVehicleCount; ++i)
        measured.push_back(vehicle::measureDrivingFigures(vehicleTuning(i)));

    for (const Figure& figure : kFigures) {
        SCOPED_TRACE(figure.name);
        std::vector<float> v;
        for (const auto& m : measured) v.push_back(figure.read(m));
        for (std::size_t a = 0; a < v.size(); ++a) {
            EXPECT_GT(v[a], 0.0f) << "vehicle " << a << " was measured";
            for (std::size_t b = 0; b < v.size(); ++b) {
                const int barA =
                    vehicleEntry(static_cast<int>(a)).abilities[static_cast<std::size_t>(figure.bar)];
                const int barB =
                    vehicleEntry(static_cast<int>(b)).abilities[static_cast<std::size_t>(figure.bar)];
                const float better = figure.higherIsBetter ? v[a] - v[b] : v[b] - v[a];
                if (barA > barB) {
                    EXPECT_GT(better, 0.02f * std::max(v[a], v[b]))
                        << "vehicle " << a << " (bar " << barA << ") must beat vehicle " << b << " (bar "
                        << barB << "): " << v[a] << " against " << v[b];
                } else if (barA == barB) {
                    EXPECT_NEAR(v[a], v[b], 0.05f * std::max(v[a], v[b]))
                        << "vehicles " << a << " and " << b << " share a bar";
                }
            }
        }
        const auto [low, high] = std::minmax_element(v.begin(), v.end());
        EXPECT_GE(*high, 1.25f * *low) << "the best at least 25 % ahead of the worst";
    }
}

}  // namespace
}  // namespace rl::content::test
