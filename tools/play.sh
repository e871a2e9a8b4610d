#!/usr/bin/env bash
# Installs what the game needs, builds it (release) and starts it in a window. Arguments go to the
# game (`--headless` plays the built-in demo without a window).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --all
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ridgeline
exec ./build-release/ridgeline "$@"
