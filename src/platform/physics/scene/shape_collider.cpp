/*
 * Ties a collider component's life and its enabled flag to the physics system: making one is
 * counted, while switching or destroying an attached one is passed on to the system.
 */
#include "platform/physics/scene/shape_collider.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/physics_system.h"

namespace rl::physics {

const ClassInfo& ShapeCollider::classInfo() {
    static const ClassInfo info =
        ClassBuilder<ShapeCollider>("ShapeCollider", &Collider::classInfo())
            .property("trigger", [](ShapeCollider& c) { return Value(c.isTrigger()); })
            .build();
    return info;
}

ShapeCollider::ShapeCollider(Shape shape, bool trigger) : m_shape(std::move(shape)), m_trigger(trigger) {
    PhysicsSystem::noteComponentMade();
}

ShapeCollider::~ShapeCollider() {
    // An unattached collider leaves before engine() is called, as there is nothing to detach.
    if (!m_attached) return;
    if (PhysicsSystem* system = PhysicsSystem::of(engine())) system->detach(*this);
}

void ShapeCollider::onEnabledChanged() {
    if (!m_attached) return;
    if (PhysicsSystem* system = PhysicsSystem::of(engine())) system->refresh(*this);
}

}  // namespace rl::physics
