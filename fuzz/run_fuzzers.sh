#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for a bounded time, each over a fresh copy of its seed corpus, a few
# at a time. Fails when any of them finds a crash, a leak, a timeout or runs out of memory; the input
# that did it is kept in BUILD_DIR/fuzz-artifacts/ (see docs/fuzzing.md to replay it).
#   fuzz/run_fuzzers.sh [BUILD_DIR [SECONDS [JOBS]]]     defaults: build-fuzz, 15, nproc
# RL_FUZZ_KEEP=DIR keeps the grown corpora and the logs in DIR instead of a temporary folder.
set -uo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build-fuzz}")
seconds=${2:-15}
jobs=${3:-$(nproc)}
fuzzers=(scenario_parser level_data settings world_clock_answer date_time_format replay_file)

if [[ -n "${RL_FUZZ_KEEP:-}" ]]; then
  work=$(realpath -m "$RL_FUZZ_KEEP")
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/rl-fuzz-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

# UBSan reports are fatal here, so libFuzzer sees them as crashes.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

run_one() {
  local name=$1
  local binary="$build/fuzz/${name}_fuzz"
  local corpus="$work/$name/corpus"
  mkdir -p "$corpus"
  cp -r fuzz/corpus/"$name"/. "$corpus"/
  local dict=()
  [[ -f fuzz/dict/$name.dict ]] && dict=(-dict="fuzz/dict/$name.dict")
  "$binary" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$name-" >"$work/$name/log" 2>&1
  echo $? >"$work/$name/rc"
}

started=$(date +%s)
running=0
for name in "${fuzzers[@]}"; do
  if [[ ! -x "$build/fuzz/${name}_fuzz" ]]; then
    echo "no $build/fuzz/${name}_fuzz: build the fuzz preset first (cmake --build --preset fuzz)" >&2
    exit 2
  fi
  run_one "$name" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
for name in "${fuzzers[@]}"; do
  rc=$(cat "$work/$name/rc" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log" | tail -1)
  if [[ "$rc" == 0 ]]; then
    printf '  %-22s ok      %10s runs\n' "$name" "${runs:-?}"
  else
    failed=1
    printf '  %-22s FAILED  %10s runs (exit %s)\n' "$name" "${runs:-?}" "$rc"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed|.*runtime error|artifact_prefix|Test unit written)' \
      "$work/$name/log" | head -20 | sed 's/^/      /'
    echo "      full log: $work/$name/log"
  fi
done
echo "  fuzzing took $(($(date +%s) - started)) s"
if ((failed)); then
  # Keep the logs of a failed run for a look.
  trap - EXIT
  echo "fuzzing found a problem; the inputs are in $artifacts" >&2
  exit 1
fi
