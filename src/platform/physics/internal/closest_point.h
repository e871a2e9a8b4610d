#pragma once
// Private to the physics layer: exact closest points, for sphere queries and explosions. Points
// are in the shape's own frame; a point inside a shape is its own closest point.

#include "platform/physics/shape.h"

#include <glm/vec3.hpp>

namespace rl::physics::internal {

// Box, sphere and capsule; any other shape returns the point itself.
glm::vec3 closestPointOnShape(const Shape& shape, glm::vec3 point);

// The point of triangle abc closest to point.
glm::vec3 closestPointOnTriangle(glm::vec3 point, glm::vec3 a, glm::vec3 b, glm::vec3 c);

}  // namespace rl::physics::internal
