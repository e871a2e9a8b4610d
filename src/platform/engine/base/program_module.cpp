/*
 * Finds a shared library from the place of the running executable and opens it with the dynamic
 * loader. programModule passes the executable's folder to chooseModulePath; the resulting path
 * goes to openModule, and moduleEntry looks names up in the handle that comes back.
 */
#include "platform/engine/base/program_module.h"

#include <dlfcn.h>

#include <system_error>

namespace rl {

std::filesystem::path programFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path chooseModulePath(const std::filesystem::path& folder, std::string_view file) {
    std::filesystem::path beside = folder.empty() ? std::filesystem::path(file) : folder / file;
    std::error_code ec;
    if (folder.empty() || std::filesystem::exists(beside, ec)) return beside;
    // A program in /usr/bin gives the parent /usr, so the candidate is /usr/lib/ridgeline/ plus
    // the file name.
    const std::filesystem::path installed = folder.parent_path() / "lib" / "ridgeline" / file;
    return std::filesystem::exists(installed, ec) ? installed : beside;
}

std::filesystem::path programModule(std::string_view file) { return chooseModulePath(programFolder(), file); }

void* openModule(const std::filesystem::path& path, std::string& error) {
#ifdef __EMSCRIPTEN__
    // The browser build is one program with everything linked in.
    error = "a browser page opens no modules (" + path.string() + ")";
    return nullptr;
#endif
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // dlerror clears its message as it returns it, so it is called once and the pointer kept.
        const char* why = ::dlerror();
        error = why ? why : "cannot open " + path.string();
    }
    return module;
}

void* moduleEntry(void* module, const char* name) { return ::dlsym(module, name); }

}  // namespace rl
