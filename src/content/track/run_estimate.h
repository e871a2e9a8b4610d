#pragma once
// How long a clean run of a road takes, from a simple model of the weakest vehicle. The generator uses
// it to place fuel cans; the level files use it to size their roads against the star brackets.

#include <vector>

#include "content/track/track_data.h"

namespace rl::content {

// The weakest vehicle, as the tracks assume it.
struct DriveModel {
    float topSpeed = 18.0f;      // m/s
    float powerPerMass = 20.0f;  // W/kg at the wheels: sets the climbing speed (8.5 m/s up 11 degrees)
    float rolling = 0.05f;       // rolling resistance coefficient on gravel
    float lateralGrip = 4.5f;    // m/s^2 of sideways acceleration in a bend
    float acceleration = 2.5f;   // m/s^2 on the flat
    float braking = 5.0f;        // m/s^2
};

// The fuel model the cans are placed for.
struct FuelModel {
    float tank = 100.0f;         // units in a full tank, the level start
    float idleBurn = 0.25f;      // units per second with the engine running
    float throttleBurn = 0.75f;  // extra units per second at full throttle
    float canFuel = 20.0f;       // units a "refuel" can adds
    float reserve = 20.0f;       // units a slow run should still hold when it reaches the next can

    // Units burnt per second of a clean run by the thirstiest way of driving it: full throttle at
    // the clean pace, or half throttle at half the pace (twice the time).
    float worstBurnPerCleanSecond() const {
        const float clean = idleBurn + throttleBurn;
        const float sloppy = 2.0f * (idleBurn + 0.5f * throttleBurn);
        return clean > sloppy ? clean : sloppy;
    }
};

class RunEstimate {
public:
    // A clean run from rest at fromDistance to toDistance (road distances; the run itself is timed
    // over the length of the surface, climbs included).
    RunEstimate(const std::vector<RoadSample>& road, float fromDistance, float toDistance,
                const DriveModel& model = {});

    // Seconds from the start to the finish distance.
    float seconds() const { return m_times.empty() ? 0.0f : m_times.back(); }
    // Seconds to reach a distance along the road (clamped to the run).
    float timeAt(float distance) const;
    // Distance reached after a number of seconds (clamped to the run).
    float distanceAt(float seconds) const;
    // Planned speed in m/s at a distance.
    float speedAt(float distance) const;

private:
    std::vector<float> m_distances;
    std::vector<float> m_times;
    std::vector<float> m_speeds;
};

}  // namespace rl::content
