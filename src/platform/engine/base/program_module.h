#pragma once
// The modules the game binary opens at run time (the window, the network code): beside it in the
// build tree, in <prefix>/lib/ridgeline when installed with the binary in <prefix>/bin.

#include <filesystem>
#include <string>
#include <string_view>

namespace rl {

// The folder of the running program; empty when the system does not say.
std::filesystem::path programFolder();

// Where the module `file` of the running program is (see chooseModulePath).
std::filesystem::path programModule(std::string_view file);

// The same choice for a program in `folder`: `folder/file` when it exists (the bare name when `folder` is
// empty), else `folder/../lib/ridgeline/file` when that exists, else `folder/file`, so a failure names the
// build tree's place.
std::filesystem::path chooseModulePath(const std::filesystem::path& folder, std::string_view file);

// Opens the module at `path` (every symbol bound now, none shared with later modules) and keeps it
// to the end of the process: modules start threads and register exit handlers. Null with `error`
// (the loader's own reason) when it cannot be opened.
void* openModule(const std::filesystem::path& path, std::string& error);

// The entry `name` of an opened module; null when it has none.
void* moduleEntry(void* module, const char* name);

}  // namespace rl
