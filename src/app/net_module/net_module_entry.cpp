// The entries the game binary looks up in the network module (see platform/services/net_module.h).

#include "app/net_module/https_request.h"
#include "app/net_module/world_clock_server.h"

extern "C" rl::app::scenario::WorldClockService* ridgeline_new_world_clock_service() {
    return new rl::app::scenario::WorldClockServer();
}

extern "C" void ridgeline_https_get(const rl::services::HttpsGetOptions* options,
                                    const std::atomic<bool>* cancel, rl::services::HttpsGetResult* result) {
    *result = rl::services::httpsRequest(*options, *cancel);
}
