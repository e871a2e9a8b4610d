// The shop's tables: names the saved keys use, a free paint that is the vehicle's own colour, and no
// two buttons of a panel that look the same.

#include "content/vehicles/palettes.h"
#include "content/vehicles/vehicle_looks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

bool sameColour(const rl::Color& a, const rl::Color& b) { return a == b; }

TEST(Palettes, PaintsAreNamedByNumberAndLookDistinct) {
    for (int v = 1; v <= 3; ++v) {
        SCOPED_TRACE(v);
        const auto& paints = rl::content::paintPalette(v);
        ASSERT_EQ(paints.size(), 12u);
        for (std::size_t p = 0; p < paints.size(); ++p) {
            EXPECT_EQ(paints[p].name, "color" + std::to_string(p));
            for (std::size_t q = 0; q < p; ++q)
                EXPECT_FALSE(sameColour(paints[p].color, paints[q].color)) << p << q;
        }
    }
}

TEST(Palettes, TheFreePaintIsTheBuiltInColour) {
    const struct {
        int vehicle;
        std::size_t freePaint;
    } cases[] = {{1, 0}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vehicle);
        const auto& paints = rl::content::paintPalette(c.vehicle);
        const rl::Color own = rl::content::vehicleLook(c.vehicle - 1).bodyMaterials.front().color;
        for (std::size_t p = 0; p < paints.size(); ++p)
            EXPECT_EQ(sameColour(paints[p].color, own), p == c.freePaint) << p;
    }
}

TEST(Palettes, OnlyVehiclesOneToThreeHavePaints) {
    for (int v : {0, 4, 5}) EXPECT_THROW(rl::content::paintPalette(v), std::out_of_range) << v;
}

TEST(Palettes, SmokeColoursDifferFromEachOtherAndFromTheBuiltInSmoke) {
    const auto& smokes = rl::content::smokePalette();
    ASSERT_EQ(smokes.size(), 6u);
    const auto colours = rl::content::smokeColors();
    ASSERT_EQ(colours.size(), smokes.size());
    for (std::size_t s = 0; s < smokes.size(); ++s) {
        EXPECT_EQ(smokes[s].name, "smoke" + std::to_string(s));
        EXPECT_TRUE(sameColour(colours[s], smokes[s].color));
        // A bought colour, smoke 0 too, must show against the smoke every vehicle starts with.
        EXPECT_FALSE(sameColour(colours[s], rl::content::vehicleLook(0).defaultSmoke)) << s;
        for (std::size_t t = 0; t < s; ++t) EXPECT_FALSE(sameColour(colours[s], colours[t])) << s << t;
    }
}

}  // namespace
