#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; the window tests run under a virtual X server
# (xvfb-run) with the dummy audio driver, and fail rather than skip when they cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)" -LE window
PANTERRA_REQUIRE_DISPLAY=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -L window
