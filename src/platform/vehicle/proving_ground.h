#pragma once
// A flat, endless test ground for one vehicle: the figures a player feels, measured the way a
// magazine would. Used by the tests (the five vehicles must feel like their showroom bars) and by
// the benchmark that prints the table.

#include "platform/physics/vehicle_tuning.h"

namespace rl::vehicle {

struct DrivingFigures {
    float zeroTo60Seconds = 0.0f;  // from rest to 60 km/h at full throttle
    float topSpeedKmh = 0.0f;      // at full throttle on the flat, no boost
    float brakingMetres = 0.0f;    // from 60 km/h to a stop, full brake
    float circleGripG = 0.0f;      // the highest sideways pull held on a 30 m circle, in g
};

// Drives a vehicle of `tuning` through the four tests (a few seconds of CPU for all of them).
DrivingFigures measureDrivingFigures(const physics::VehicleTuning& tuning);

}  // namespace rl::vehicle
