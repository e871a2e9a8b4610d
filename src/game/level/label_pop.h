#pragma once
// Makes a label pop when its text changes (the coin count on a pickup): the text jumps a size up
// and eases back within a moment, on unscaled time so it pops behind a panel too.

#include "platform/engine/behaviour.h"

#include <string>

class LabelPop : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    float grow = 1.5f;      // the size at the pop, times the label's own
    float seconds = 0.35f;  // back to its own size after this long

protected:
    void start() override;
    void update() override;

private:
    std::string m_seen;
    float m_baseSize = 0.0f;
    double m_since = 1e9;  // unscaled seconds since the last pop
};
