#include "platform/services/net_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace rl::services {
namespace {

struct Opened {
    void* handle = nullptr;
    std::string error;
};

// Once per process, from whichever thread asks first; never closed (its threads may outlive a
// request, and its libraries register exit handlers).
const Opened& opened() {
    static const Opened module = [] {
        Opened o;
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::filesystem::path path = ec ? std::filesystem::path(kNetModuleFile)
                                              : self.parent_path() / kNetModuleFile;
        o.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!o.handle) {
            const char* why = ::dlerror();
            o.error = "cannot open the network module: " + std::string(why ? why : path.string());
        }
        return o;
    }();
    return module;
}

std::mutex g_lookup;  // dlerror is per thread, but keep the lookups simple to reason about

}  // namespace

void* netModuleEntry(const char* name, std::string& error) {
    const Opened& module = opened();
    if (!module.handle) {
        error = module.error;
        return nullptr;
    }
    std::lock_guard lock(g_lookup);
    void* entry = ::dlsym(module.handle, name);
    if (!entry) error = std::string("the network module has no entry ") + name;
    return entry;
}

}  // namespace rl::services
