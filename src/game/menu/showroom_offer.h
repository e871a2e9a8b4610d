#pragma once
// What the showroom shows and sells for one vehicle; the scene fills the list from the vehicle
// catalogue.

#include <array>
#include <string>

struct ShowroomOffer {
    std::string name;                // the vehicle's name
    int price = 0;                   // coins for a locked vehicle
    std::array<int, 4> abilities{};  // target of each ability bar, in slider units
};
