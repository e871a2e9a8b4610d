/*
 * Turns a Shape into the Bullet objects a body needs and hands them back in a BuiltShape that owns
 * them. buildShape picks the route by type: convex shapes come from convexShape, wrapped in a
 * compound when the centre of mass is off the origin, while heightfields and meshes are views over
 * the Shape's own arrays. Those arrays must therefore outlive the result and stay unchanged in
 * place. frameToBody carries the offset between the caller's pose and the origin Bullet uses, and
 * the caller must apply it when placing the body.
 */
#include "platform/physics/internal/shape_builder.h"

#include "platform/physics/internal/bullet_convert.h"

#include <stdexcept>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace rl::physics::internal {
namespace {

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "mesh vertices are read as packed floats");

std::unique_ptr<btCollisionShape> convexShape(const Shape& shape) {
    switch (shape.type()) {
        case ShapeType::Box:
            return std::make_unique<btBoxShape>(toBt(shape.halfExtents()));
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(shape.radius());
        // Radius 0.5 and height 2.0 give 1.0 between the centres; the height must be at least
        // twice the radius for this to stay non-negative.
        case ShapeType::Capsule:
            // Bullet's height is the distance between the two sphere centres.
            return std::make_unique<btCapsuleShape>(shape.radius(), shape.height() - 2.0f * shape.radius());
        default:
            throw std::invalid_argument("physics: not a convex shape");
    }
}

}  // namespace

// centreOfMass only takes effect for the three convex types; a heightfield or mesh ignores it.
BuiltShape buildShape(const Shape& shape, glm::vec3 centreOfMass) {
    BuiltShape built;
    switch (shape.type()) {
        case ShapeType::Box:
        case ShapeType::Sphere:
        case ShapeType::Capsule:
            if (centreOfMass == glm::vec3(0.0f)) {
                built.shape = convexShape(shape);
            } else {
                // Bullet simulates about the body's origin: shift the shape so the origin is the centre of
                // mass.
                built.child = convexShape(shape);
                auto compound = std::make_unique<btCompoundShape>(false, 1);
                // The two offsets cancel out: with a centre of mass of (0, -0.3, 0) the child
                // moves up 0.3 inside the compound and the body moves down 0.3, so the geometry
                // stays at the pose. The compound stores a bare pointer, which is why built.child
                // must keep the child alive.
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(-centreOfMass)),
                                        built.child.get());
                built.shape = std::move(compound);
                built.frameToBody.setOrigin(toBt(centreOfMass));
            }
            return built;
        case ShapeType::Heightfield: {
            const HeightfieldData& hf = *shape.heightfield();
            // Reads the shared heights in place; the Shape kept with the body keeps them alive.
            auto terrain = std::make_unique<btHeightfieldTerrainShape>(hf.sizeX, hf.sizeZ, hf.heights.data(),
                                                                       hf.minHeight, hf.maxHeight, 1, false);
            // Only the horizontal axes are scaled, as the heights are used as given. Five samples
            // with cellSize 2 span 8 units, so the offset below is 4.
            terrain->setLocalScaling(btVector3(hf.cellSize, 1.0f, hf.cellSize));
            built.shape = std::move(terrain);
            // Bullet centres the grid on its bounds: move the body so sample (0, 0) sits at the pose
            // and every sample at its own height.
            built.frameToBody.setOrigin(btVector3(0.5f * static_cast<float>(hf.sizeX - 1) * hf.cellSize,
                                                  0.5f * (hf.minHeight + hf.maxHeight),
                                                  0.5f * static_cast<float>(hf.sizeZ - 1) * hf.cellSize));
            return built;
        }
        case ShapeType::TriangleMesh: {
            const TriangleMeshData& mesh = *shape.triangleMesh();
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(mesh.indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
            // Strides are in bytes, and PHY_INTEGER below means 32-bit indices, matching uint32_t.
            part.m_triangleIndexStride = 3 * sizeof(uint32_t);
            part.m_numVertices = static_cast<int>(mesh.vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices.data());
            part.m_vertexStride = sizeof(glm::vec3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            built.meshArrays = std::make_unique<btTriangleIndexVertexArray>();
            built.meshArrays->addIndexedMesh(part, PHY_INTEGER);
            // The constructor builds its tree from the arrays at once, so the part has to be added
            // first.
            built.shape = std::make_unique<btBvhTriangleMeshShape>(built.meshArrays.get(), true);
            built.rayGrid = std::make_unique<TriangleRayGrid>(mesh);
            // A bare pointer: it stays valid when the BuiltShape is moved, since the grid itself
            // stays put on the heap.
            built.shape->setUserPointer(built.rayGrid.get());
            return built;
        }
    }
    throw std::invalid_argument("physics: unknown shape type");
}

}  // namespace rl::physics::internal
