#!/usr/bin/env bash
# Installs what the build needs, builds everything with warnings as errors and runs the whole
# test suite; then the same suite again under the address and undefined-behaviour sanitizers; then
# a short run of every fuzzer (docs/fuzzing.md). First of all, every C++ file must be as
# .clang-format lays it out (clang-format -i on the file mends it); the layer check's fixture keeps
# its include order, which that test reads.
#   tools/test.sh            all three stages
#   tools/test.sh --quick    the first stage only, without the tests labelled slow (the window tour)
# The sanitizer stage leaves the slow tests out too: they play whole sessions in a real window,
# the first stage has played them, and under the sanitizers on a two-core machine they would cost
# more than the rest of the stage together; the shorter window tests still run there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh --all

echo "== format: every C++ file as .clang-format lays it out"
if ! git ls-files -z '*.cpp' '*.h' ':!tests/layers/fixture' | xargs -0 clang-format --dry-run --Werror; then
  echo "tools/test.sh: the files above differ from .clang-format (run clang-format -i on them)" >&2
  exit 1
fi

jobs=$(nproc)
quick=false
[[ "${1:-}" == "--quick" ]] && quick=true
run_suite() {
  local preset=$1 quick_suite=$2
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  local skip=()
  $quick_suite && skip=(-LE slow)
  ctest --preset "$preset" -j "$jobs" "${skip[@]}"
}

run_suite ci $quick
if ! $quick; then
  run_suite asan true
  echo "== fuzz: configure and build"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  # 12 s each keeps the stage, build included, under two minutes on two cores.
  echo "== fuzz: 12 s per fuzzer"
  fuzz/run_fuzzers.sh build-fuzz 12 "$jobs"
fi
