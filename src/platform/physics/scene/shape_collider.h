#pragma once
// A collider of any shape on a scene object: solid (terrain, road, props, a dynamic body's hull) or
// a trigger volume. Switching it off (`enabled` false) removes it from every contact and query.
// The physics system gives it a body before the physics step after its object is made.

#include "platform/engine/collider.h"
#include "platform/physics/body_id.h"
#include "platform/physics/shape.h"

namespace rl::physics {

class PhysicsSystem;

class ShapeCollider : public Collider {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    explicit ShapeCollider(Shape shape, bool trigger = false);
    ~ShapeCollider() override;

    bool isTrigger() const override { return m_trigger; }
    const Shape& shape() const { return m_shape; }
    BodyId body() const { return m_body; }
    void bind(BodyId body) { m_body = body; }

protected:
    void onEnabledChanged() override;

private:
    friend class PhysicsSystem;
    Shape m_shape;
    bool m_trigger;
    BodyId m_body;
    bool m_attached = false;  // known to its engine's physics system
};

}  // namespace rl::physics
