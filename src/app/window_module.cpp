/*
 * Loads the window module at run time and passes the options to its entry, whose result becomes
 * the exit status; a failure before that call returns 2.
 */
#include "app/window_module.h"

#include "platform/engine/base/program_module.h"

#include <iostream>
#include <system_error>

namespace rl::app {

std::filesystem::path windowModulePath() { return programModule(kWindowModuleFile); }

int runInWindow(const Options& options) {
    const std::filesystem::path path = windowModulePath();
    std::error_code ec;
    // With ec, exists() returns false on a file system error instead of throwing, so that case
    // also ends in the message below.
    if (!std::filesystem::exists(path, ec)) {
        std::cerr << "ridgeline: this build has no window (" << path.string()
                  << " is missing); run it with --headless\n";
        return 2;
    }
    std::string why;
    void* module = openModule(path, why);
    if (!module) {
        std::cerr << "ridgeline: cannot open the window: " << why << " (--headless plays without a window)\n";
        return 2;
    }
    using Entry = int (*)(const Options*);
    // The cast checks nothing: the exported function's signature must stay equal to Entry.
    auto entry = reinterpret_cast<Entry>(moduleEntry(module, kWindowModuleEntry));
    if (!entry) {
        std::cerr << "ridgeline: " << path.string() << " is not this game's window module\n";
        return 2;
    }
    return entry(&options);
}

}  // namespace rl::app
