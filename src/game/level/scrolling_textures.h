#pragma once
// A texture scrolling with the game time (water, the finish banner).

#include "platform/engine/behaviour.h"

class ScrollingTextures : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    float horizontalScrollSpeed = 0.25f;  // texture offset units per second along x
    float verticalScrollSpeed = 0.25f;    // along y
    bool scroll = true;

    // Flips `scroll`.
    void DoActivateTrigger();

protected:
    void fixedUpdate() override;
};
