/*
 * Opens the network module on first use and looks up its entries by name. A function-local static
 * keeps either the handle or the error text, so a failed open is not tried again and later calls
 * report the same error.
 */
#include "platform/services/net_module.h"

#include "platform/engine/base/program_module.h"

namespace rl::services {
namespace {

struct Opened {
    void* handle = nullptr;
    std::string error;
};

// Once per process, from whichever thread asks first.
const Opened& opened() {
    static const Opened module = [] {
        Opened o;
        std::string why;
        o.handle = openModule(programModule(kNetModuleFile), why);
        if (!o.handle) o.error = "cannot open the network module: " + why;
        return o;
    }();
    return module;
}

}  // namespace

void* netModuleEntry(const char* name, std::string& error) {
    const Opened& module = opened();
    if (!module.handle) {
        error = module.error;
        return nullptr;
    }
    // On success error is left as it was; the null result is what signals failure.
    void* entry = moduleEntry(module.handle, name);
    if (!entry) error = std::string("the network module has no entry ") + name;
    return entry;
}

}  // namespace rl::services
