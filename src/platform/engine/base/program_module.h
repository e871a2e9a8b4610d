#pragma once
// The modules the game binary opens at run time (the window, the network code) live beside it.

#include <filesystem>
#include <string>
#include <string_view>

namespace rl {

// The folder of the running program; empty when the system does not say.
std::filesystem::path programFolder();

// `file` in that folder (the bare name when there is none).
std::filesystem::path besideProgram(std::string_view file);

// Opens the module at `path` (every symbol bound now, none shared with later modules) and keeps it
// to the end of the process: modules start threads and register exit handlers. Null with `error`
// (the loader's own reason) when it cannot be opened.
void* openModule(const std::filesystem::path& path, std::string& error);

// The entry `name` of an opened module; null when it has none.
void* moduleEntry(void* module, const char* name);

}  // namespace rl
