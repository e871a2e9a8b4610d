#!/usr/bin/env bash
# The window figures of BENCHMARKS.md ("Window"), ours and the peer's side by side, in rounds (each
# round takes every figure once, so that both games see the same machine). Run by
# `bench/run_all.sh --window` inside xvfb-run at 1280x720; by hand:
#   xvfb-run -a -s "-screen 0 1280x720x24" bench/window_figures.sh BUILD_DIR [RUNS] [DISK 0/1] [QUALITIES]
# QUALITIES (default "low medium high"): the graphics qualities whose level 19 frame is set beside
# the peer's race frame (its --fps-debug frame times over --profile-time=30 of hacienda).
# Not pinned to a core: Mesa's llvmpipe draws with a thread per core, as it would for a player.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:?usage: window_figures.sh BUILD_DIR [RUNS] [DISK]}")
runs=${2:-7}
disk=${3:-0}
qualities=${4:-low medium high}
peer=/usr/games/supertuxkart
tool=$build/bench/window_process
game=$build/ridgeline
[[ -n ${DISPLAY:-} ]] || { echo "window_figures.sh: no DISPLAY (run it under xvfb-run)" >&2; exit 2; }
[[ -x $tool ]] || { echo "window_figures.sh: $tool is missing (a build without the window or Xlib)" >&2; exit 2; }

if [[ $disk -eq 0 && -d /dev/shm && -w /dev/shm ]]; then
  scratch=$(mktemp -d /dev/shm/rl-window-XXXXXX)
else
  scratch=$(mktemp -d)
fi
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

echo "window figures: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); median of $runs rounds"
first=$root/bench/window_first_frame.scenario
level=$root/bench/window_level_00.scenario
level19=$root/bench/window_level_19.scenario
# The game at each quality, as window_process starts it (`--game PATH ARGS...` takes no arguments).
for q in $qualities; do
  printf '#!/bin/sh\nexec "%s" --quality %s "$@"\n' "$game" "$q" >"$scratch/ridgeline-$q"
  chmod +x "$scratch/ridgeline-$q"
done
# The first number of a line of window_process's output after WORD ("after exec", "picture in its
# window", "frame") and its peak memory.
number_after() { sed -n "s/.*$1 \([0-9.]*\).*/\1/p"; }
peak_of() { sed -n 's/.*peak \([0-9.]*\) MB.*/\1/p'; }

have_peer=0
if [[ -x $peer ]]; then
  mkdir -p "$scratch/peer-home"
  # Its first start in a fresh home makes its settings and texture cache; the timed ones find them.
  HOME=$scratch/peer-home timeout 300 "$tool" picture --runs 1 --timeout 120 -- "$peer" --screensize=1280x720 \
    >/dev/null && have_peer=1
fi

for _ in $(seq "$runs"); do
  out=$("$tool" marks "$first" --runs 1 --game "$game")
  echo "$(number_after '"' <<<"$out" | head -1) $(peak_of <<<"$out")" >>"$scratch/first.runs"
  "$tool" picture --runs 1 -- "$game" --seed 1 --scenario "$first" | number_after 'picture in its window' \
    >>"$scratch/picture.runs"
  out=$("$tool" frames "$level" --from level-driving --to level-done --frames 600 --runs 1 --game "$game")
  echo "$(number_after 'frame' <<<"$out") $(peak_of <<<"$out")" >>"$scratch/level.runs"
  if [[ $have_peer -eq 1 ]]; then
    HOME=$scratch/peer-home "$tool" picture --runs 1 --timeout 120 -- "$peer" --screensize=1280x720 |
      number_after 'picture in its window' >>"$scratch/peer_picture.runs" || have_peer=0
    # Its race with graphics and its own frame clock: the median of the frames once the race runs
    # (its race time above 0; the loading screen's frames before it are left out), in ms.
    # Its log goes to a file, read once it has ended; it can outlast a TERM, hence the KILL after.
    HOME=$scratch/peer-home timeout -k 10 900 "$peer" --screensize=1280x720 --disable-dynamic-lights --fps-debug \
      --profile-time=30 --numkarts=1 --track=hacienda >"$scratch/peer_race.log" 2>&1 || true
    sed -n 's/.*fps: time \([0-9.]*\) .* dt \([0-9.]*\) .*/\1 \2/p' "$scratch/peer_race.log" | awk '$1 > 0 {print $2 * 1000}' |
      sort -n | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}' >>"$scratch/peer_frame.runs" || true
  fi
  # Ours: level 19 (the longest level) under the built-in driver, 600 unpaced frames, each quality.
  for q in $qualities; do
    "$tool" frames "$level19" --from level-driving --to level-done --frames 600 --runs 1 \
      --game "$scratch/ridgeline-$q" | number_after 'frame' >>"$scratch/level19-$q.runs"
  done
done
# The peer's race with graphics, for its peak memory: its first minute (under llvmpipe a lap would
# take it many minutes; its memory is flat from about ten seconds in, once the race is loaded).
if [[ $have_peer -eq 1 ]]; then
  HOME=$scratch/peer-home "$tool" peak --for 60 -- "$peer" --screensize=1280x720 --profile-laps=1 --numkarts=1 \
    --track=hacienda | peak_of >"$scratch/peer_race.mb" || have_peer=0
fi
level_bench=$("$build/bench/window_bench" --benchmark_filter='BM_LevelFrame/level:0/quality:1/effects:1/' --benchmark_color=false 2>/dev/null |
  awk '$1 ~ /^BM_LevelFrame/ {print $2, $3}')

med() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
best() { sort -n | head -1; }
maxcol() { awk -v c="$1" '$c > m {m = $c} END {print m}'; }
first_med=$(cut -d' ' -f1 "$scratch/first.runs" | med)
first_best=$(cut -d' ' -f1 "$scratch/first.runs" | best)
pic_med=$(med <"$scratch/picture.runs")
pic_best=$(best <"$scratch/picture.runs")
frame_med=$(cut -d' ' -f1 "$scratch/level.runs" | med)
level_peak=$(maxcol 2 <"$scratch/level.runs")

echo
printf '%-48s %12s %12s %10s\n' 'window figure' 'ours' 'peer' 'ours/peer'
printf '%-48s %10.3f s %12s %10s   (best %.3f s)\n' 'start to first frame ("first-frame" on stdout)' \
  "$first_med" - - "$first_best"
if [[ $have_peer -eq 1 ]]; then
  peer_med=$(med <"$scratch/peer_picture.runs")
  peer_best=$(best <"$scratch/peer_picture.runs")
  peer_mb=$(cat "$scratch/peer_race.mb")
  printf '%-48s %10.3f s %10.3f s %10.2f   (best %.3f s, %.3f s)\n' 'start to a picture in its window' \
    "$pic_med" "$peer_med" "$(awk -v a="$pic_med" -v b="$peer_med" 'BEGIN {print a / b}')" "$pic_best" "$peer_best"
  printf '%-48s %9.1f MB %9.1f MB %10.2f\n' 'peak memory: level 0 / a race, with graphics' "$level_peak" \
    "$peer_mb" "$(awk -v a="$level_peak" -v b="$peer_mb" 'BEGIN {print a / b}')"
else
  printf '%-48s %10.3f s %12s\n' 'start to a picture in its window' "$pic_med" 'did not run'
  printf '%-48s %9.1f MB %12s\n' 'peak memory: level 0, with graphics' "$level_peak" 'did not run'
fi
printf '%-48s %9.2f ms\n' 'level 0 frame, whole process (600 frames, mean)' "$frame_med"
if [[ -s $scratch/peer_frame.runs ]]; then
  peer_frame=$(med <"$scratch/peer_frame.runs")
  printf '%-48s %12s %9.2f ms   (its race frames: median of each run, median of %d runs)\n' \
    'peer race frame (hacienda, 1 kart)' - "$peer_frame" "$(wc -l <"$scratch/peer_frame.runs")"
fi
for q in $qualities; do
  ours=$(med <"$scratch/level19-$q.runs")
  if [[ -n ${peer_frame:-} ]]; then
    printf '%-48s %9.2f ms %9.2f ms %10.2f\n' "level 19 frame, $q (600 frames, mean)" "$ours" "$peer_frame" \
      "$(awk -v a="$ours" -v b="$peer_frame" 'BEGIN {print a / b}')"
  else
    printf '%-48s %9.2f ms %12s\n' "level 19 frame, $q (600 frames, mean)" "$ours" 'did not run'
  fi
done
printf '%-48s %9s %s\n' 'window_bench BM_LevelFrame level 1, medium (1280x720)' ${level_bench:-"- (did not run)"}
