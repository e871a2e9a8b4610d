#pragma once
// What a rewarded video says the viewer earned. The game pays by its own flags, not by this.

#include <string>

namespace rl::ads {

struct Reward {
    std::string type = "coins";  // the network's reward name
    double amount = 1.0;         // in units of `type`
};

}  // namespace rl::ads
