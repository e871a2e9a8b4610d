#include "platform/services/https_get.h"

#include "platform/services/net_module.h"

// Defined by the network code: in the module, or linked in (the tests).
extern "C" void ridgeline_https_get(const rl::services::HttpsGetOptions* options,
                                    const std::atomic<bool>* cancel, rl::services::HttpsGetResult* result)
    __attribute__((weak));

namespace rl::services {

HttpsGetResult httpsGet(const HttpsGetOptions& options, const std::atomic<bool>& cancel) {
    HttpsGetResult result;
    std::string error;
    auto* get = netFunction(ridgeline_https_get, "ridgeline_https_get", error);
    if (!get) {
        result.error = error;  // as a request that could not be made
        return result;
    }
    get(&options, &cancel, &result);
    return result;
}

}  // namespace rl::services
