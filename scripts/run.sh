#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game: in a window when a display is available, else
# headless for 600 frames (extra arguments pass on).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/panterra --window "$@"
fi
echo "run.sh: no display (DISPLAY is not set); running headless for 600 frames"
exec ./build/panterra --headless --frames 600 "$@"
