#pragma once
// The share bridge of headless runs: shares are recorded (shares()) and logged, nothing is shown.

#include "platform/services/intent_share_bridge.h"

namespace rl::services {

class HeadlessShareBridge : public IntentShareBridge {
protected:
    void onShare(const SharedText& share) override;
};

}  // namespace rl::services
