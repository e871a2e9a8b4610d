#pragma once
// A bucket grid of numbered 2D points for "nearest point within r" questions during generation.

#include <vector>

#include <glm/glm.hpp>

namespace rl::content {

class PointGrid {
public:
    // Covers [minCorner, maxCorner]; points outside land in the border buckets and are still found.
    PointGrid(glm::vec2 minCorner, glm::vec2 maxCorner, float bucketSize);

    // Ids must be inserted in increasing order.
    void insert(int id, glm::vec2 point);
    // Removes every point whose id is count or more.
    void truncate(int count);
    int size() const { return static_cast<int>(m_points.size()); }

    // Distance to the nearest point with id below maxId that lies within radius; radius when none.
    float nearestBelowId(glm::vec2 at, float radius, int maxId) const;

    // Calls visit(id, point) for every point within radius (and possibly a few beyond it).
    template <class Visit>
    void forNear(glm::vec2 at, float radius, Visit&& visit) const {
        const int x0 = bucketX(at.x - radius), x1 = bucketX(at.x + radius);
        const int z0 = bucketZ(at.y - radius), z1 = bucketZ(at.y + radius);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                for (int id : bucket(x, z)) visit(id, m_points[static_cast<std::size_t>(id)]);
    }

private:
    int bucketX(float x) const;
    int bucketZ(float z) const;
    // The bucket of clamped coordinates (both >= 0), indexed in size_t so the row product cannot wrap.
    const std::vector<int>& bucket(int x, int z) const {
        return m_buckets[static_cast<std::size_t>(z) * static_cast<std::size_t>(m_countX) +
                         static_cast<std::size_t>(x)];
    }
    std::vector<int>& bucket(int x, int z) {
        return m_buckets[static_cast<std::size_t>(z) * static_cast<std::size_t>(m_countX) +
                         static_cast<std::size_t>(x)];
    }

    glm::vec2 m_min;
    float m_bucket;
    int m_countX;
    int m_countZ;
    std::vector<std::vector<int>> m_buckets;
    std::vector<glm::vec2> m_points;  // by id; ids are dense from 0
};

}  // namespace rl::content
