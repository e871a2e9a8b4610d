/*
 * Hands callers the facade that AllAdsFunctions::Instance returns for the given engine.
 */
#include "game/ads/facade_access.h"

#include "game/ads/all_ads_functions.h"

namespace game {

AllAdsFunctions& adsFacade(rl::Engine& engine) { return AllAdsFunctions::Instance(engine); }

}  // namespace game
