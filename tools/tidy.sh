#!/usr/bin/env bash
# Runs clang-tidy with the project's checks (.clang-tidy) over the given files, or over every .cpp
# under src/ (headers are checked through them), in the ci build's compile commands. Exits non-zero
# on any finding.
#   tools/tidy.sh                    the whole tree (about 13 CPU-minutes)
#   tools/tidy.sh src/a.cpp ...      just these
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-ci
[[ -f $build/compile_commands.json ]] || cmake --preset ci >/dev/null
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
files=("$@")
[[ ${#files[@]} -eq 0 ]] && files=("$PWD/src/")
# The ci build's flags are g++'s: clang does not know two of its warning switches.
"$tidy" -p "$build" -j "$(nproc)" -quiet -extra-arg=-Wno-unknown-warning-option "${files[@]}" \
  > "$build/tidy.log" 2>&1 || { grep -E "error:|warning:" "$build/tidy.log" | sort -u; echo "tidy: see $build/tidy.log"; exit 1; }
echo "tidy: no findings"
