#pragma once
// The network code (the world clock's HTTPS client, the scenario runner's loopback TLS service) is
// a module beside the game binary, opened the first time a request is made: a run that never asks
// for the time loads no TLS or HTTP library, which would cost every start a good 6 ms. A program
// that links the network code in (the tests) finds it there and opens nothing.

#include <string>

namespace rl::services {

// The module's file name, looked for beside the running binary.
inline constexpr const char* kNetModuleFile = "ridgeline-net.so";

// The address of the module's entry `name`, the module opened on the first call and kept; null with
// `error` when it cannot be opened or has no such entry.
void* netModuleEntry(const char* name, std::string& error);

// The network code's function `name`: `linkedIn` (a weak declaration of it, set when the program
// links the code in) or else the module's.
template <class Fn>
Fn* netFunction(Fn* linkedIn, const char* name, std::string& error) {
    return linkedIn ? linkedIn : reinterpret_cast<Fn*>(netModuleEntry(name, error));
}

}  // namespace rl::services
