// Rounded rectangles filled in pieces: the same picture as Dear ImGui's own fill (every pixel well
// inside covered once, nothing outside), from far fewer 4x4 pixel blocks touched.

#include "app/window/rounded_fill.h"
#include "window/imgui_frame.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace rl::app {
namespace {

struct Triangle {
    std::array<ImVec2, 3> at;
    std::array<float, 3> alpha;
};

class RoundedFillTest : public ::testing::Test {
protected:
    testing::ImGuiFrame frame{ImVec2(640, 480)};
    // The triangles `draw` adds to a draw list, with each corner's alpha (0 to 1).
    static std::vector<Triangle> trianglesOf(bool antiAliased, const std::function<void(ImDrawList&)>& draw) {
        ImDrawList& list = *ImGui::GetForegroundDrawList();
        if (antiAliased)
            list.Flags |= ImDrawListFlags_AntiAliasedFill;
        else
            list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
        const int firstIndex = list.IdxBuffer.Size;
        draw(list);
        std::vector<Triangle> out;
        for (int i = firstIndex; i + 2 < list.IdxBuffer.Size; i += 3) {
            Triangle t;
            for (int k = 0; k < 3; ++k) {
                const ImDrawVert& v = list.VtxBuffer[static_cast<int>(list.IdxBuffer[i + k])];
                t.at[static_cast<std::size_t>(k)] = v.pos;
                t.alpha[static_cast<std::size_t>(k)] =
                    static_cast<float>((v.col >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
            }
            out.push_back(t);
        }
        return out;
    }
};

float edge(const ImVec2& a, const ImVec2& b, const ImVec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The alpha a triangle puts on the point, 0 outside it. The point is nudged a little off the
// pixel grid so that it never lies on an edge two triangles share.
float alphaAt(const Triangle& t, ImVec2 p) {
    p.x += 1.3e-4f;
    p.y += 2.9e-4f;
    const float area = edge(t.at[0], t.at[1], t.at[2]);
    if (std::fabs(area) < 1e-6f) return 0.0f;
    const float w0 = edge(t.at[1], t.at[2], p) / area, w1 = edge(t.at[2], t.at[0], p) / area,
                w2 = edge(t.at[0], t.at[1], p) / area;
    if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) return 0.0f;
    return w0 * t.alpha[0] + w1 * t.alpha[1] + w2 * t.alpha[2];
}

// How far a point is inside (positive) or outside the rounded rectangle's outline.
float insideBy(ImVec2 min, ImVec2 max, float r, ImVec2 p) {
    const float cx = std::clamp(p.x, min.x + r, max.x - r), cy = std::clamp(p.y, min.y + r, max.y - r);
    return r - std::hypot(p.x - cx, p.y - cy);
}

// 4x4 pixel blocks each triangle touches (a pixel centre inside it), added up: what a rasteriser
// that shades such blocks runs.
std::size_t blocksTouched(const std::vector<Triangle>& triangles) {
    std::size_t blocks = 0;
    for (const Triangle& t : triangles) {
        const float x0 = std::min({t.at[0].x, t.at[1].x, t.at[2].x}),
                    x1 = std::max({t.at[0].x, t.at[1].x, t.at[2].x});
        const float y0 = std::min({t.at[0].y, t.at[1].y, t.at[2].y}),
                    y1 = std::max({t.at[0].y, t.at[1].y, t.at[2].y});
        Triangle solid = t;
        solid.alpha = {1.0f, 1.0f, 1.0f};
        for (int by = static_cast<int>(std::floor(y0 / 4)); by <= static_cast<int>(y1 / 4); ++by)
            for (int bx = static_cast<int>(std::floor(x0 / 4)); bx <= static_cast<int>(x1 / 4); ++bx) {
                bool touched = false;
                for (int k = 0; k < 16 && !touched; ++k)
                    touched = alphaAt(solid, ImVec2(static_cast<float>(bx * 4 + k % 4) + 0.5f,
                                                    static_cast<float>(by * 4 + k / 4) + 0.5f)) > 0.0f;
                blocks += touched ? 1u : 0u;
            }
    }
    return blocks;
}

TEST_F(RoundedFillTest, CoversTheShapeOnceFromFewerBlocksThanOneFan) {
    struct Case {
        const char* name;
        ImVec2 min, max;
        float rounding;
        bool antiAliased;
        double mostOfTheirBlocks;  // the fringe costs the same both ways
    };
    const std::vector<Case> cases{
        {"a button", {20.3f, 30.0f}, {140.3f, 140.0f}, 14.0f, true, 0.95},
        {"a pill-shaped bar", {30.0f, 69.0f}, {305.0f, 91.0f}, 11.0f, true, 0.9},
        {"corners larger than the box", {10.0f, 10.0f}, {22.0f, 40.0f}, 30.0f, true, 1.0},
        {"without the fringe", {50.5f, 60.5f}, {250.5f, 160.5f}, 20.0f, false, 0.85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImU32 colour = IM_COL32(200, 100, 50, 255);
        const auto ours = trianglesOf(
            c.antiAliased, [&](ImDrawList& l) { fillRoundedRect(l, c.min, c.max, colour, c.rounding); });
        const auto theirs = trianglesOf(
            c.antiAliased, [&](ImDrawList& l) { l.AddRectFilled(c.min, c.max, colour, c.rounding); });
        const float r =
            std::min({c.rounding, (c.max.x - c.min.x) * 0.5f - 1.0f, (c.max.y - c.min.y) * 0.5f - 1.0f});
        std::size_t inside = 0;
        for (int y = static_cast<int>(c.min.y) - 3; y < static_cast<int>(c.max.y) + 3; ++y)
            for (int x = static_cast<int>(c.min.x) - 3; x < static_cast<int>(c.max.x) + 3; ++x) {
                const ImVec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                float alpha = 0.0f;
                for (const Triangle& t : ours) alpha += alphaAt(t, p);
                const float by = insideBy(c.min, c.max, r, p);
                // Within a pixel of the outline the fringe fades; elsewhere once or not at all.
                if (by > 1.0f) {
                    ASSERT_NEAR(alpha, 1.0f, 1e-3f) << "inside at " << x << ", " << y;
                    ++inside;
                } else if (by < -1.0f) {
                    ASSERT_NEAR(alpha, 0.0f, 1e-3f) << "outside at " << x << ", " << y;
                } else {
                    ASSERT_LE(alpha, 1.0f + 1e-3f) << "on the outline at " << x << ", " << y;
                }
            }
        EXPECT_GT(inside, 0u);
        const std::size_t oursBlocks = blocksTouched(ours), theirBlocks = blocksTouched(theirs);
        EXPECT_LE(oursBlocks, theirBlocks);
        EXPECT_LE(static_cast<double>(oursBlocks), static_cast<double>(theirBlocks) * c.mostOfTheirBlocks)
            << oursBlocks << " blocks against " << theirBlocks;
    }
}

TEST_F(RoundedFillTest, SquareCornersAndClearColoursAreImGuisOwn) {
    const ImU32 colour = IM_COL32(10, 20, 30, 200);
    const auto square = trianglesOf(true, [&](ImDrawList& l) {
        fillRoundedRect(l, {5, 5}, {50, 40}, colour);
    });
    const auto theirs = trianglesOf(true, [&](ImDrawList& l) { l.AddRectFilled({5, 5}, {50, 40}, colour); });
    EXPECT_EQ(square.size(), theirs.size());
    EXPECT_EQ(square.size(), 2u);
    EXPECT_TRUE(trianglesOf(true, [&](ImDrawList& l) {
                    fillRoundedRect(l, {5, 5}, {50, 40}, IM_COL32(10, 20, 30, 0), 8.0f);
                }).empty());
}

}  // namespace
}  // namespace rl::app
