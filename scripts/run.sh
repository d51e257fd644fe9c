#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game headless for 600 frames (extra arguments pass on).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
./build/panterra --headless --frames 600 "$@"
