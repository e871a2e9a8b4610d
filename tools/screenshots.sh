#!/usr/bin/env bash
# Takes the screenshots that the AppStream metadata shows (docs/screenshots/) from the game in a
# real window under Xvfb, 1280x720. Run after a build: tools/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-ci}
out=$PWD/docs/screenshots
mkdir -p "$out"
scenario=$PWD/packaging/screenshots.scenario
game=$(realpath "$build/ridgeline")
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
(cd "$out" && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --scenario "$scenario" --prefs-dir "$prefs")
ls -l "$out"
