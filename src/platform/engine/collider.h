#pragma once
// The engine's view of a collider: something a body can touch or a trigger volume can be.
// The physics layer supplies the concrete colliders.

#include "platform/engine/component.h"

namespace rl {

class Collider : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }
    // Trigger volumes report entries instead of pushing bodies apart.
    virtual bool isTrigger() const { return false; }
};

}  // namespace rl
