#!/usr/bin/env bash
# Refreshes docs/screenshot.png: New York's level 1 in the window, taken when its first customer stands,
# under a virtual X server (the window test's command). Builds panterra first when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
[ -x "$build/panterra" ] || ./scripts/build.sh
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p docs
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/panterra" --window --fixed-step --level DonutTruck 1 --screenshot "$data/level.png" \
  --until customer-standing --frames 1500 --layout-file "$data/layout.json" --data-dir "$data/install" \
  >"$data/out.txt" 2>&1 ||
  { cat "$data/out.txt" >&2; exit 1; }
grep -q '"customer-standing"' "$data/install/play-log.jsonl" ||
  { echo "refresh-screenshot: no customer stood within 1500 frames" >&2; exit 1; }
cp "$data/level.png" docs/screenshot.png
echo "refresh-screenshot: docs/screenshot.png written"
