#include "app/window/rounded_fill.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace rl::app {
namespace {

constexpr float kHalfPi = 1.57079632679f;

}  // namespace

void fillRoundedRect(ImDrawList& list, const ImVec2& min, const ImVec2& max, ImU32 colour, float rounding) {
    if ((colour & IM_COL32_A_MASK) == 0) return;
    // The same limit ImGui sets: a corner takes at most half a side, less a pixel.
    const float r =
        std::min({rounding, std::fabs(max.x - min.x) * 0.5f - 1.0f, std::fabs(max.y - min.y) * 0.5f - 1.0f});
    if (r < 0.5f || max.x <= min.x || max.y <= min.y) {
        list.AddRectFilled(min, max, colour, rounding);
        return;
    }
    const bool fringe = (list.Flags & ImDrawListFlags_AntiAliasedFill) != 0;
    // As ImGui's own fill: the solid shape half a pixel in from the outline, the fringe fading to
    // nothing half a pixel out.
    const float half = fringe ? 0.5f * list._FringeScale : 0.0f;
    const float inner = r - half, outer = r + half;
    const int segments = std::max(2, list._CalcCircleAutoSegmentCount(r) / 4);  // a quarter's
    const int loop = 4 * (segments + 1);                                        // points round the outline
    // Corner centres, clockwise from the top left (y runs down), with each corner's first angle.
    const std::array<ImVec2, 4> centres{ImVec2(min.x + r, min.y + r), ImVec2(max.x - r, min.y + r),
                                        ImVec2(max.x - r, max.y - r), ImVec2(min.x + r, max.y - r)};
    const std::array<float, 4> firstAngle{2.0f * kHalfPi, 3.0f * kHalfPi, 0.0f, kHalfPi};

    const ImVec2 uv = list._Data->TexUvWhitePixel;
    const ImU32 clear = colour & ~IM_COL32_A_MASK;
    const int vertices = 4 + loop + (fringe ? loop : 0);
    // The middle (2), four strips (8), the corner fans (4 x segments), the fringe (2 a point).
    const int triangles = 2 + 8 + 4 * segments + (fringe ? 2 * loop : 0);
    list.PrimReserve(triangles * 3, vertices);
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const ImVec2& c : centres) list.PrimWriteVtx(c, uv, colour);
    auto point = [&](int corner, int k, float radius) {
        const float a = firstAngle[static_cast<std::size_t>(corner)] +
                        kHalfPi * static_cast<float>(k) / static_cast<float>(segments);
        const ImVec2& c = centres[static_cast<std::size_t>(corner)];
        return ImVec2(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius);
    };
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k <= segments; ++k) list.PrimWriteVtx(point(corner, k, inner), uv, colour);
    if (fringe)
        for (int corner = 0; corner < 4; ++corner)
            for (int k = 0; k <= segments; ++k) list.PrimWriteVtx(point(corner, k, outer), uv, clear);

    auto centre = [&](int corner) { return static_cast<ImDrawIdx>(base + corner); };
    auto rim = [&](int i) { return static_cast<ImDrawIdx>(base + 4 + (i % loop)); };
    auto rimOut = [&](int i) { return static_cast<ImDrawIdx>(base + 4 + loop + (i % loop)); };
    auto triangle = [&](ImDrawIdx a, ImDrawIdx b, ImDrawIdx c) {
        list.PrimWriteIdx(a);
        list.PrimWriteIdx(b);
        list.PrimWriteIdx(c);
    };
    triangle(centre(0), centre(1), centre(2));
    triangle(centre(0), centre(2), centre(3));
    for (int corner = 0; corner < 4; ++corner) {
        const int first = corner * (segments + 1), last = first + segments;
        const int next = corner + 1 == 4 ? 0 : corner + 1;
        // The strip along the side from this corner to the next.
        triangle(centre(corner), rim(last), rim(last + 1));
        triangle(centre(corner), rim(last + 1), centre(next));
        for (int k = first; k < last; ++k) triangle(centre(corner), rim(k), rim(k + 1));
    }
    if (fringe)
        for (int i = 0; i < loop; ++i) {
            triangle(rim(i), rimOut(i), rimOut(i + 1));
            triangle(rim(i), rimOut(i + 1), rim(i + 1));
        }
}

}  // namespace rl::app
