#include "game/state/shared_state.h"

#include "platform/engine/reflect.h"

namespace game {

// Each class's table carries its own reset; they run in the order the classes were registered.
void resetSharedState() { rl::ClassRegistry::resetAllStatics(); }

}  // namespace game
