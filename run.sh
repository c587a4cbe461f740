#!/usr/bin/env bash
# Builds Stickfront (installing what is missing) and starts it. Extra arguments go to the game,
# e.g. ./run.sh --scene Sandbox --seconds 30.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake --preset release >/dev/null
# The game and the shipped scenes' navmeshes, baked by the game from the scenes, so that no
# scene waits for a navmesh build on its first start.
cmake --build --preset release --target stickfront navmesh
exe=build/release/stickfront
if [ $# -gt 0 ]; then
  exec "$exe" "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe"
fi
echo "run.sh: no display, running a headless bot match in the arena"
exec "$exe" --headless --scene Survival --seconds 120 --bot --quiet
