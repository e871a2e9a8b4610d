// Wheel rays go through a grid instead of Bullet's tree: the answers must be Bullet's own, to the
// bit, wherever the ray and whatever the mesh (strips at an angle, a road passing over itself).

#include "platform/physics/internal/triangle_ray_grid.h"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <random>

namespace rl::physics::internal {
namespace {

// The closest hit, as Bullet's ray test keeps it.
struct Closest : btTriangleRaycastCallback {
    Closest(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    // Bullet takes the returned fraction as the new limit, so a later triangle is reported only if
    // it is nearer. The normal and index stored last are therefore those of the closest hit.
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int triangle) override {
        hitNormal = normal;
        hitTriangle = triangle;
        return fraction;
    }
    btVector3 hitNormal{0, 0, 0};
    // Stays -1 when the ray meets nothing, which is how expectSame tells a miss from a hit.
    int hitTriangle = -1;
};

// A road-like strip along a winding, climbing centre line: two triangles per sample, every
// direction of travel, and a second pass that crosses over the first at a different height.
TriangleMeshData windingStrip() {
    TriangleMeshData mesh;
    const int samples = 240;
    for (int i = 0; i < samples; ++i) {
        // The parameter runs from 0 to 11.95, nearly two full turns of the x sine, which is what
        // brings the strip back over itself. The 0.8 climb per unit keeps the passes apart in
        // height.
        const float t = static_cast<float>(i) * 0.05f;
        const glm::vec3 centre(60.0f * std::sin(t) + 4.0f * t, 0.8f * t + 3.0f * std::sin(3.0f * t),
                               45.0f * std::sin(2.0f * t));
        // The derivative of the centre line with its y left out, so that the sideways vector stays
        // level. Its x and z are never both zero, so the normalize below has a length to work
        // with.
        const glm::vec3 along(60.0f * std::cos(t) + 4.0f, 0.0f, 90.0f * std::cos(2.0f * t));
        const glm::vec3 left = glm::normalize(glm::vec3(-along.z, 0.0f, along.x)) * 4.5f;
        mesh.vertices.push_back(centre + left + glm::vec3(0, 0.3f, 0));  // a cambered road
        mesh.vertices.push_back(centre - left);
        if (i == 0) continue;
        // Index of the previous sample's left vertex. Sample 1 gives a = 0 and the triangles 0, 1,
        // 2 and 1, 3, 2; the first sample has no predecessor and adds none.
        const auto a = static_cast<std::uint32_t>(2 * i - 2);
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    return mesh;
}

struct Hit {
    btScalar fraction;
    int triangle;
    btVector3 normal;
};

class TriangleRayGridTest : public ::testing::Test {
protected:
    // The grid and the tree are built from the same mesh. Bullet's vertex array keeps pointers
    // into the mesh's vectors instead of copying them, so the mesh must not be changed or resized
    // afterwards, and it has to be declared before the members that read it.
    TriangleRayGridTest()
        : mesh(windingStrip()),
          grid(mesh),
          arrays(static_cast<int>(mesh.indices.size() / 3), reinterpret_cast<int*>(mesh.indices.data()),
                 3 * sizeof(std::uint32_t), static_cast<int>(mesh.vertices.size()),
                 reinterpret_cast<btScalar*>(mesh.vertices.data()), sizeof(glm::vec3)),
          tree(&arrays, true) {}

    Hit throughGrid(const btVector3& from, const btVector3& to) {
        Closest c(from, to);
        grid.raycast(c, from, to);
        return {c.m_hitFraction, c.hitTriangle, c.hitNormal};
    }
    Hit throughTree(const btVector3& from, const btVector3& to) {
        Closest c(from, to);
        tree.performRaycast(&c, from, to);
        return {c.m_hitFraction, c.hitTriangle, c.hitNormal};
    }
    // Compares with exact equality, not a tolerance. Two misses agree as well, with fraction 1 and
    // triangle -1, so hits are counted for the tests to prove that enough rays landed.
    void expectSame(const btVector3& from, const btVector3& to) {
        const Hit g = throughGrid(from, to);
        const Hit t = throughTree(from, to);
        ASSERT_EQ(g.fraction, t.fraction) << "ray from " << from.x() << ", " << from.y() << ", " << from.z();
        ASSERT_EQ(g.triangle, t.triangle);
        ASSERT_EQ(g.normal, t.normal);
        if (t.triangle >= 0) ++hits;
    }

    TriangleMeshData mesh;
    TriangleRayGrid grid;
    btTriangleIndexVertexArray arrays;
    btBvhTriangleMeshShape tree;
    int hits = 0;
};

TEST_F(TriangleRayGridTest, WheelRaysOnAndAroundTheRoadGetTheTreesAnswer) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-6.0f, 6.0f), tilt(-0.3f, 0.3f), length(0.4f, 1.5f);
    // Vertices come in left and right pairs, so a step of two visits each sample once: 240 samples
    // with 6 rays each make 1440 rays. Offsets reach 6 m while the road is 4.5 m to either side,
    // so some rays miss.
    for (std::size_t v = 0; v + 1 < mesh.vertices.size(); v += 2) {
        const glm::vec3 middle = 0.5f * (mesh.vertices[v] + mesh.vertices[v + 1]);
        for (int k = 0; k < 6; ++k) {
            const btVector3 from(middle.x + across(random), middle.y + 0.8f, middle.z + across(random));
            const btVector3 down(tilt(random), -length(random) - 0.8f, tilt(random));
            expectSame(from, from + down);
        }
    }
    EXPECT_GT(hits, 1000) << "most rays should land on the road";
}

TEST_F(TriangleRayGridTest, LongAndSlantedRaysAndRaysOffTheMeshAgreeToo) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-90.0f, 110.0f), y(-20.0f, 40.0f), z(-70.0f, 70.0f);
    for (int k = 0; k < 3000; ++k) {
        const btVector3 from(x(random), y(random), z(random));
        const btVector3 to(x(random), y(random), z(random));
        expectSame(from, to);
    }
    expectSame(btVector3(500, 10, 500), btVector3(500, -10, 500));  // far outside the grid
    expectSame(btVector3(0, 100, 0), btVector3(0, -100, 0));        // through both layers at once
    // Without a minimum the test could pass on misses alone.
    EXPECT_GT(hits, 100);
}

TEST(TriangleRayGrid, AnEmptyMeshHandsNothing) {
    TriangleRayGrid grid{TriangleMeshData{}};
    Closest c(btVector3(0, 1, 0), btVector3(0, -1, 0));
    grid.raycast(c, btVector3(0, 1, 0), btVector3(0, -1, 0));
    EXPECT_EQ(c.hitTriangle, -1);
    EXPECT_EQ(grid.cellCount(), 0u);
}

}  // namespace
}  // namespace rl::physics::internal
