#pragma once
// What the secondary network tells its listeners, always from the frame's event step.

#include "platform/ads/show_result.h"

#include <string>

namespace rl::ads {

class SecondaryAdListener {
public:
    virtual ~SecondaryAdListener() = default;

    // The placement (e.g. "rewardedVideo") has an ad ready to show.
    virtual void onReady(const std::string& placement) = 0;
    // Something went wrong in the network; the text says what.
    virtual void onDidError(const std::string& message) = 0;
    // The placement's ad took the screen.
    virtual void onDidStart(const std::string& placement) = 0;
    // The placement's ad ended; only Finished means it was watched to the end.
    virtual void onDidFinish(const std::string& placement, ShowResult result) = 0;
};

}  // namespace rl::ads
