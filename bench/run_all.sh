#!/usr/bin/env bash
# Builds the release binaries, runs every Google Benchmark of bench/ and the whole-process figures
# (the built-in driver on levels 0, 9 and 19, peak memory in the menu and in a level, the peer's bot
# race), all on one core, and prints the table that BENCHMARKS.md records.
#   bench/run_all.sh [--build DIR] [--core N] [--runs N] [--disk] [--skip-micro] [--window | --window-only]
#     --build DIR   release build folder (default build-perf; configured and built if needed)
#     --core N      the core everything runs on (default 0)
#     --runs N      runs of each whole-process figure; the median is shown (default 7)
#     --disk        scratch stores on the default temp folder, not on a RAM disk (see BENCHMARKS.md)
#     --skip-micro  whole-process figures only
#     --window      then the window figures too, under xvfb-run at 1280x720 (the "Window" section)
#     --window-only the window figures alone
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-perf
core=0
runs=7
disk=0
micro=1
window=0
headless=1
in_display=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --window) window=1 ;;
    --window-only) window=1; headless=0 ;;
    --in-display) in_display=1 ;;  # run_all.sh itself, inside xvfb-run: the window figures

    --build) build=$(realpath -m "$2"); shift ;;
    --core) core=$2; shift ;;
    --runs) runs=$2; shift ;;
    --disk) disk=1 ;;
    --skip-micro) micro=0 ;;
    *) echo "run_all.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
peer=/usr/games/supertuxkart
pin=(taskset -c "$core")

if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
ninja -C "$build" ridgeline bench >/dev/null

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
if [[ $in_display -eq 1 ]]; then
  exec "$root/bench/window_figures.sh" "$build" "$runs" "$disk"
fi
echo "machine: $(nproc) cores, $cpu; load average $(cut -d' ' -f1-3 /proc/loadavg)"

# The window figures, in an X server of their own (tools/install-deps.sh --window installs it).
window_stage() {
  echo
  if ! command -v xvfb-run >/dev/null; then
    echo "window figures skipped: no xvfb-run (tools/install-deps.sh --window installs it)"
    return 0
  fi
  xvfb-run -a -s "-screen 0 1280x720x24" "$0" --in-display --build "$build" --runs "$runs" \
    $([[ $disk -eq 1 ]] && echo --disk)
}
if [[ $headless -eq 0 ]]; then
  window_stage
  exit 0
fi
echo "everything on core $core; whole-process figures: median of $runs runs"
echo

# ---- Google Benchmark (their scratch stores on the default temp folder, a disk as a player's) ----
if [[ $micro -eq 1 ]]; then
  printf '%-52s %14s %14s\n' benchmark time cpu
  for bin in "$build"/bench/*_bench; do
    name=$(basename "$bin")
    [[ $name == window_bench ]] && continue  # needs a display: the --window stage runs it
    # The console report's rows: name, time, unit, cpu, unit, iterations, counters.
    "${pin[@]}" "$bin" --benchmark_color=false 2>/dev/null |
      awk -v bin="$name" '/^-+$/ {dashes++; next} dashes >= 2 && NF >= 5 {
        if ($2 == "ERROR") { $1 = $1; print bin ":" $0; next }
        printf "%-52s %11s %-2s %11s %-2s\n", bin ":" $1, $2, $3, $4, $5
      }'
  done
  echo
fi

# Scratch folders for the whole-process runs (the game's throwaway stores, the peer's home): a RAM
# disk unless --disk, so that the figures do not depend on what else writes to the machine's disk.
if [[ $disk -eq 0 && -d /dev/shm && -w /dev/shm ]]; then
  scratch=$(mktemp -d /dev/shm/rl-bench-XXXXXX)
else
  scratch=$(mktemp -d)
fi
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
echo "whole-process scratch folders on $(df --output=fstype "$scratch" | tail -1)"

# ---- whole process ----
# One run of a command on the core: "WALL KB" (bash's clock, in microseconds: /usr/bin/time rounds to
# 10 ms; the peak resident kilobytes from /usr/bin/time). Its output is kept in out.txt.
measure() {
  local start end
  start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$scratch/time.txt" "${pin[@]}" "$@" >"$scratch/out.txt" 2>&1 || return 1
  end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", b - a}') $(tail -1 "$scratch/time.txt")"
}
ours() { measure "$build/ridgeline" --headless --seed 1 --scenario "$root/bench/$1.scenario"; }
# The same with an empty cache of built tracks: the first start of a level after an install.
ours_cold() {
  local cache
  cache=$(mktemp -d "$scratch/cold-cache-XXXXXX")
  XDG_CACHE_HOME=$cache ours "$1"
  rm -rf "$cache"
}
cold_levels=(autopilot_level_00 autopilot_level_19)
# The peer in its scratch home, with the race time it reports: "WALL KB RACE".
peer_race() {
  local timing
  timing=$(HOME=$scratch/peer-home measure "$peer" --no-graphics --profile-laps=3 --numkarts=1 --track=hacienda) ||
    return 1
  echo "$timing $(sed -n 's/.*profile: min .* av \([0-9.]*\).*/\1/p' "$scratch/out.txt" | head -1)"
}
# Of the runs in a file: "MEDIAN_WALL BEST_WALL PEAK_MB", and the median run's third field if any.
summary() {
  sort -n "$1" | awk '{w[NR] = $1; x[NR] = $3; if ($2 > kb) kb = $2}
    END {m = int((NR + 1) / 2); printf "%s %s %.1f %s\n", w[m], w[1], kb / 1024, x[m]}'
}
row() { printf '%-34s %10s %9.3fs %9.3fs %12s %9.1f\n' "$@"; }

scenarios=(autopilot_level_00 autopilot_level_09 autopilot_level_19 menu_showroom)
declare -A clock
for s in "${scenarios[@]}"; do
  # The level clock of the scenario (one run in whole_process; a seed makes every run the same).
  out=$("${pin[@]}" "$build/bench/whole_process" "$root/bench/$s.scenario" --runs 1) ||
    { echo "$s: the scenario does not pass" >&2; exit 1; }
  clock[$s]=$(sed -n 's/.*clock \([0-9.]*\) s .*/\1/p' <<<"$out")
done
have_peer=0
if [[ -x $peer ]]; then
  mkdir -p "$scratch/peer-home"
  # A first race makes its settings in the fresh home and the timed ones find them: the kind case
  # for the peer (every run of ours starts from a fresh store).
  peer_race >/dev/null && have_peer=1
fi
# Rounds of every figure once, so that ours and the peer's see the same machine.
for _ in $(seq "$runs"); do
  for s in "${scenarios[@]}"; do
    ours "$s" >>"$scratch/$s.runs" || { echo "$s: the run failed" >&2; cat "$scratch/out.txt" >&2; exit 1; }
  done
  for s in "${cold_levels[@]}"; do
    ours_cold "$s" >>"$scratch/$s.cold" || { echo "$s: the run failed" >&2; cat "$scratch/out.txt" >&2; exit 1; }
  done
  if [[ $have_peer -eq 1 ]]; then peer_race >>"$scratch/peer.runs" || have_peer=0; fi
done

printf '%-34s %10s %10s %10s %12s %9s\n' 'whole process' 'simulated' 'wall' '(best)' 'sim s/wall s' 'peak MB'
declare -A rate
ours_peak=0
for s in "${scenarios[@]}"; do
  read -r wall best mb _ < <(summary "$scratch/$s.runs")
  label=${s//_/ }
  label=${label/level 0/level }
  if [[ -n ${clock[$s]} ]]; then
    ours_peak=$(awk -v a="$ours_peak" -v b="$mb" 'BEGIN {print (b > a ? b : a)}')
    rate[$s]=$(awk -v c="${clock[$s]}" -v w="$wall" 'BEGIN {printf "%.0f", c / w}')
    row "ridgeline $label" "$(printf '%.1fs' "${clock[$s]}")" "$wall" "$best" "${rate[$s]}x" "$mb"
  else
    row "ridgeline $label (15 s)" - "$wall" "$best" - "$mb"
  fi
done
for s in "${cold_levels[@]}"; do
  read -r wall best mb _ < <(summary "$scratch/$s.cold")
  label=${s//_/ }
  label=${label/level 0/level }
  row "ridgeline $label, cold" "$(printf '%.1fs' "${clock[$s]}")" "$wall" "$best" \
    "$(awk -v c="${clock[$s]}" -v w="$wall" 'BEGIN {printf "%.0f", c / w}')x" "$mb"
done
if [[ $have_peer -eq 0 ]]; then
  echo "peer: $peer did not run (tools/install-deps.sh --peer installs it)"
  [[ $window -eq 1 ]] && window_stage
  exit 0
fi
read -r wall best peer_mb race < <(summary "$scratch/peer.runs")
peer_rate=$(awk -v c="$race" -v w="$wall" 'BEGIN {printf "%.0f", c / w}')
row 'peer bot race (3 laps, hacienda)' "$(printf '%.1fs' "$race")" "$wall" "$best" "${peer_rate}x" "$peer_mb"

echo
for s in autopilot_level_00 autopilot_level_09 autopilot_level_19; do
  awk -v l="${s#autopilot_level_}" -v o="${rate[$s]}" -v p="$peer_rate" \
    'BEGIN {printf "level %d: %.2f times the peer'\''s rate\n", l, o / p}'
done
awk -v o="$ours_peak" -v p="$peer_mb" \
  'BEGIN {printf "peak memory in a level: %.1f MB, %.0f %% of the peer'\''s %.1f MB\n", o, 100 * o / p, p}'
[[ $window -eq 1 ]] && window_stage
exit 0
