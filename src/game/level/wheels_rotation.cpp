/*
 * Turns its object about the local x axis by rate times frame time: at 360 degrees per second, a
 * 0.02 s frame adds 7.2 degrees.
 */
#include "game/level/wheels_rotation.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& WheelsRotation::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<WheelsRotation>("WheelsRotation", &rl::Behaviour::classInfo())
            .field("rotateVal", &WheelsRotation::rotateVal)
            .build();
    return info;
}

void WheelsRotation::update() {
    gameObject().rotateLocal({rotateVal * static_cast<float>(time().deltaTime), 0.0f, 0.0f});
}
