#pragma once
// What a load asks the network for. The game sends empty requests only: no keywords, no test
// devices, no extras; the type exists so that a real network adapter has a place for them.

namespace rl::ads {

struct AdRequest {};

}  // namespace rl::ads
