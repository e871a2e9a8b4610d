#pragma once
// A camera: the window draws through the first active, enabled one (highest priority first).

#include "platform/engine/component.h"

namespace rl {

class Camera : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    float fieldOfView = 60.0f;  // vertical, degrees
    int priority = 0;           // higher draws on top of (replaces) lower
};

}  // namespace rl
