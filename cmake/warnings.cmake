# One interface target that carries the project's compile settings to every layer.
add_library(rl_options INTERFACE)
# -Wshadow: a parameter or local that hides a member or an outer name is a mix-up waiting to happen.
# -Wsign-conversion: a negative count or index that silently wraps to a huge size. Only our own code
# gets these flags; the libraries' headers come in as system headers and stay quiet.
target_compile_options(rl_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wsign-conversion)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 at -O3 reports -Wrestrict and -Wmaybe-uninitialized inside std::string's own code
  # (known false positives of that release). Both are off for every g++ 12 build, Debug included
  # (the switch does not look at the build type); clang builds (the fuzz preset) keep checking them.
  target_compile_options(rl_options INTERFACE -Wno-restrict -Wno-maybe-uninitialized)
endif()
if(EMSCRIPTEN)
  # Exceptions carry the game's failures as on the desktop; the sequences' coroutines hand control
  # straight to each other, which WebAssembly does with tail calls.
  target_compile_options(rl_options INTERFACE -fexceptions -mtail-call)
  target_include_directories(rl_options SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/src/platform/web_include)
  # clang 14 calls the coroutine names brought in by web_include/coroutine deprecated, and the
  # page's JavaScript inside EM_ASM names its arguments $0, $1 ...
  target_compile_options(rl_options INTERFACE -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension
                         -Wno-unused-private-field)
endif()
if(RL_WARNINGS_AS_ERRORS)
  target_compile_options(rl_options INTERFACE -Werror)
endif()
if(RL_SANITIZE)
  target_compile_options(rl_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rl_options INTERFACE -fsanitize=address,undefined)
endif()
if(RL_FUZZ)
  target_compile_options(rl_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                         -fno-omit-frame-pointer)
  target_link_options(rl_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(rl_options INTERFACE RL_VERSION="${PROJECT_VERSION}" RL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
