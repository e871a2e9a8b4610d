#pragma once
// An ad object of the simulated networks whose load the simulation completes when it is due.

namespace rl::ads {

class SimulatedLoadTarget {
public:
    virtual ~SimulatedLoadTarget() = default;
    // The load's latency has passed; filled tells whether the network found an ad.
    virtual void completeLoad(bool filled) = 0;
};

}  // namespace rl::ads
