#pragma once
// A full-screen ad of the simulated networks while it is on screen.

namespace rl::ads {

class SimulatedFullScreenAd {
public:
    virtual ~SimulatedFullScreenAd() = default;
    // The ad has left the screen: watchedToEnd after a full viewing, false when closed early.
    // Posts the ad's closing events; delivers nothing itself.
    virtual void leaveScreen(bool watchedToEnd) = 0;
};

}  // namespace rl::ads
