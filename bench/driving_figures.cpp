// Prints the five vehicles' figures on the proving ground beside their showroom bars: the table
// in BENCHMARKS.md ("Driving feel"). Usage: build-perf/bench/driving_figures

#include "content/vehicles/vehicle_catalogue.h"
#include "platform/vehicle/proving_ground.h"

#include <cstdio>

int main() {
    std::printf(
        "| vehicle | bars speed/accel/grip/braking | top speed | 0-60 km/h | grip, 30 m circle | braking "
        "from 60 |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int i = 0; i < rl::content::kVehicleCount; ++i) {
        const rl::content::VehicleEntry& entry = rl::content::vehicleEntry(i);
        const auto f = rl::vehicle::measureDrivingFigures(entry.tuning);
        const auto& bars = entry.abilities;
        std::printf("| %d %s | %d / %d / %d / %d | %.1f km/h | %.2f s | %.2f g | %.1f m |\n", i, entry.name,
                    bars[0], bars[1], bars[2], bars[3], f.topSpeedKmh, f.zeroTo60Seconds, f.circleGripG,
                    f.brakingMetres);
    }
    return 0;
}
