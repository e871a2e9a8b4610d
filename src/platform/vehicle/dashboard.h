#pragma once
// The package's dashboard: a fuel gauge that reads the player vehicle's tank.

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace rl::vehicle {

class Dashboard : public Behaviour {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    // The gauge's object; the gauge is shown while that object is shown (it sits on the HUD).
    Handle<GameObject> fuelGauge;
    bool fuelGaugeShown() const;
    float fuelShown = 0.0f;  // what the needle reads, units
    float capacityShown = 100.0f;

protected:
    void update() override;
};

}  // namespace rl::vehicle
