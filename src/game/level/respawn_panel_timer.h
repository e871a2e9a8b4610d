#pragma once
// On the respawn panel: after a fall with lives left, the vehicle is brought back about
// 1.5 s of real time after the panel shows, so the player is never stuck.

#include "platform/engine/behaviour.h"

class RespawnPanelTimer : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    double seconds = 1.5;  // real (unscaled) seconds the panel shows

    rl::Task respawnAfterPause();

protected:
    void onEnable() override;
};
