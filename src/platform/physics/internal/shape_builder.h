#pragma once
// Private to the physics layer (includes Bullet): turns a Shape into Bullet collision shapes.

#include "platform/physics/internal/triangle_ray_grid.h"
#include "platform/physics/shape.h"

#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btTransform.h>

namespace rl::physics::internal {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;                 // what the body collides with
    std::unique_ptr<btCollisionShape> child;                 // inside shape when it is a compound
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;  // views into the Shape's triangle data
    // Triangle meshes: what wheel rays use in place of Bullet's tree (also the shape's user pointer).
    std::unique_ptr<TriangleRayGrid> rayGrid;
    // From the caller's pose frame to the Bullet body's frame (the centre of mass, or the centre
    // of a heightfield's bounds): bodyTransform = pose * frameToBody.
    btTransform frameToBody = btTransform::getIdentity();
};

// centreOfMass is in the pose frame; a non-zero one wraps the shape in a compound so that
// the body's origin is the centre of mass (convex shapes only).
BuiltShape buildShape(const Shape& shape, glm::vec3 centreOfMass = glm::vec3(0.0f));

}  // namespace rl::physics::internal
