// The entries the game binary looks up in the network module (see platform/services/net_module.h).

#include "app/scenario/world_clock_server.h"

extern "C" rl::app::scenario::WorldClockService* ridgeline_new_world_clock_service() {
    return new rl::app::scenario::WorldClockServer();
}
