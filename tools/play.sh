#!/usr/bin/env bash
# Installs what the game needs, builds it (release) and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --all
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ridgeline
exec ./build-release/ridgeline --headless "$@"
