// The vehicle catalogue as the showroom and the level read it.

#include "content/vehicles/vehicle_catalogue.h"
#include "game/menu/main_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace rl::content {
namespace {

TEST(VehicleCatalogue, NamesPricesAndBarsAreOnesTheShowroomCanShow) {
    std::set<std::string> names;
    int lastPrice = -1;
    for (int i = 0; i < kVehicleCount; ++i) {
        SCOPED_TRACE(i);
        const VehicleEntry& v = vehicleEntry(i);
        ASSERT_NE(v.name, nullptr);
        EXPECT_FALSE(std::string(v.name).empty());
        names.insert(v.name);
        // The first is free, each one after costs more.
        EXPECT_EQ(v.price == 0, i == 0);
        EXPECT_GT(v.price, lastPrice);
        lastPrice = v.price;
        // The bars step by the menu's step towards their targets: a target off the step would
        // leave a bar flickering around it.
        for (int bar : v.abilities) {
            EXPECT_GE(bar, 0);
            EXPECT_LE(bar, 100);
            EXPECT_EQ(bar % MainMenu::SliderStep, 0) << bar;
        }
        EXPECT_EQ(vehicleTuning(i).chassisHalfExtents, v.tuning.chassisHalfExtents);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kVehicleCount));
    for (int outside : {-1, kVehicleCount}) {
        EXPECT_THROW(vehicleEntry(outside), std::out_of_range);
        EXPECT_FALSE(vehicleHasBoost(outside));
    }
}

}  // namespace
}  // namespace rl::content
