#include "app/scenario/world_clock_service.h"

#include "platform/services/net_module.h"

// Defined by the network code: in the module, or linked in (the tests).
extern "C" rl::app::scenario::WorldClockService* ridgeline_new_world_clock_service() __attribute__((weak));

namespace rl::app::scenario {

std::shared_ptr<WorldClockService> makeWorldClockService(std::string& error) {
    auto* make =
        services::netFunction(ridgeline_new_world_clock_service, "ridgeline_new_world_clock_service", error);
    if (!make) return nullptr;
    return std::shared_ptr<WorldClockService>(make());
}

}  // namespace rl::app::scenario
