#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game: in a window when a display is available, else the
# game itself says so and plays its headless demo (extra arguments pass on).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/panterra --window "$@"
fi
exec ./build/panterra "$@"
