#pragma once
// One body starting to touch one trigger volume during the last step.

#include "platform/physics/body_id.h"

namespace rl::physics {

struct TriggerEntry {
    BodyId trigger;  // the volume
    BodyId body;     // the dynamic body that entered it (one marked canEnterTriggers)

    bool operator==(const TriggerEntry&) const = default;
};

}  // namespace rl::physics
