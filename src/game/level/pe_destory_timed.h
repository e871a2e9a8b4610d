#pragma once
// An effects object behaviour with no work of its own (addressed by name; keep the spelling).

#include "platform/engine/behaviour.h"

class PEDestoryTimed : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }
};
