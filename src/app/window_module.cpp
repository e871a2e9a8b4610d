#include "app/window_module.h"

#include <dlfcn.h>

#include <iostream>
#include <system_error>

namespace rl::app {

std::filesystem::path windowModulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path(kWindowModuleFile) : self.parent_path() / kWindowModuleFile);
}

int runInWindow(const Options& options) {
    const std::filesystem::path path = windowModulePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::cerr << "ridgeline: this build has no window (" << path.string()
                  << " is missing); run it with --headless\n";
        return 2;
    }
    // Kept open to the end of the process: the window's libraries register exit handlers.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        std::cerr << "ridgeline: cannot open the window: " << (why ? why : path.string())
                  << " (--headless plays without a window)\n";
        return 2;
    }
    using Entry = int (*)(const Options*);
    auto entry = reinterpret_cast<Entry>(::dlsym(module, kWindowModuleEntry));
    if (!entry) {
        std::cerr << "ridgeline: " << path.string() << " is not this game's window module\n";
        return 2;
    }
    return entry(&options);
}

}  // namespace rl::app
