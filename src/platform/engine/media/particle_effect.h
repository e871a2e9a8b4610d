#pragma once
// A particle effect: tyre smoke, pickup sparkle, the finish fireworks, the explosion.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <string>

namespace rl {

class ParticleEffect : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    std::string effect;  // "smoke", "sparkle", "fireworks", "explosion"
    Color startColor{1.0f};
    float rate = 30.0f;  // particles per second while emitting
    bool emitting = true;
};

}  // namespace rl
