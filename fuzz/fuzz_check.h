#pragma once
// A property every fuzzer input must keep; a broken one stops the run as a crash, with the reason.

#include <cstdio>
#include <cstdlib>

namespace rl::fuzz {

// what: the property, e.g. "a parsed level passes validateLevelData".
inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace rl::fuzz
