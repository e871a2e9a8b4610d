/*
 * Keeps points in an array by id and lists each id in the bucket its position falls in, so a
 * search visits only the buckets its square touches. Ids within a bucket rise because they are
 * inserted in rising order. Both truncate, which pops from the back, and nearestBelowId, which
 * stops at the first id too new, depend on that.
 */
#include "content/track/point_grid.h"

#include <algorithm>
#include <cmath>

namespace rl::content {

PointGrid::PointGrid(glm::vec2 minCorner, glm::vec2 maxCorner, float bucketSize)
    : m_min(minCorner), m_bucket(std::max(1.0f, bucketSize)) {
    // The extra bucket gives a point exactly on the far corner its own place: 100 m in buckets of
    // 10 m makes 11 columns.
    m_countX = std::max(1, static_cast<int>(std::ceil((maxCorner.x - minCorner.x) / m_bucket)) + 1);
    m_countZ = std::max(1, static_cast<int>(std::ceil((maxCorner.y - minCorner.y) / m_bucket)) + 1);
    m_buckets.resize(static_cast<std::size_t>(m_countX) * static_cast<std::size_t>(m_countZ));
}

int PointGrid::bucketX(float x) const {
    return std::clamp(static_cast<int>(std::floor((x - m_min.x) / m_bucket)), 0, m_countX - 1);
}

int PointGrid::bucketZ(float z) const {
    return std::clamp(static_cast<int>(std::floor((z - m_min.y) / m_bucket)), 0, m_countZ - 1);
}

void PointGrid::insert(int id, glm::vec2 point) {
    if (id >= static_cast<int>(m_points.size()))
        m_points.resize(static_cast<std::size_t>(id) + 1, glm::vec2(0.0f));
    m_points[static_cast<std::size_t>(id)] = point;
    bucket(bucketX(point.x), bucketZ(point.y)).push_back(id);
}

void PointGrid::truncate(int count) {
    // Visits only the buckets of removed points, so undoing a few points is cheap on a large grid.
    // The first visit pops all the removed ids of a bucket; later visits find none left.
    for (int id = static_cast<int>(m_points.size()) - 1; id >= count && id >= 0; --id) {
        const glm::vec2 p = m_points[static_cast<std::size_t>(id)];
        auto& ids = bucket(bucketX(p.x), bucketZ(p.y));
        while (!ids.empty() && ids.back() >= count) ids.pop_back();
    }
    if (count >= 0 && count < static_cast<int>(m_points.size()))
        m_points.resize(static_cast<std::size_t>(count));
}

float PointGrid::nearestBelowId(glm::vec2 at, float radius, int maxId) const {
    // Starting from the radius makes it the answer when no point is nearer. Squared distances are
    // compared, so one square root is enough.
    float best2 = radius * radius;
    const int x0 = bucketX(at.x - radius), x1 = bucketX(at.x + radius);
    const int z0 = bucketZ(at.y - radius), z1 = bucketZ(at.y + radius);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // A bucket's ids rise (they are inserted in order): the rest are all too new. Most of a
            // road's neighbours are its own latest points, so this skips most of every bucket.
            for (int id : bucket(x, z)) {
                if (id >= maxId) break;
                const glm::vec2 d = m_points[static_cast<std::size_t>(id)] - at;
                best2 = std::min(best2, glm::dot(d, d));
            }
        }
    }
    return std::sqrt(best2);
}

}  // namespace rl::content
