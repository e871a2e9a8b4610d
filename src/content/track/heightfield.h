#pragma once
// A regular grid of terrain heights, laid out as a physics heightfield expects it.

#include <vector>

#include <glm/glm.hpp>

namespace rl::content {

struct Heightfield {
    int countX = 0;              // vertices along world x (typically 150 to 350)
    int countZ = 0;              // vertices along world z
    float cellSize = 3.0f;       // metres between neighbouring vertices
    glm::vec2 origin{0.0f};      // world (x, z) of vertex (0, 0)
    std::vector<float> heights;  // world y in metres, row by row: index = iz * countX + ix

    // World y of a vertex; indices are clamped to the grid.
    float at(int ix, int iz) const;
    // World y at a world (x, z), bilinear between the four vertices around it; clamped at the edges.
    float heightAt(float x, float z) const;
    // Size in metres along x and z.
    float sizeX() const { return static_cast<float>(countX - 1) * cellSize; }
    float sizeZ() const { return static_cast<float>(countZ - 1) * cellSize; }
    // Distance in metres from (x, z) to the nearest edge of the grid; negative outside.
    float insideMargin(float x, float z) const;
};

}  // namespace rl::content
