#!/usr/bin/env bash
# Configures and builds everything in build/ (Release with debug info).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
ninja -C build -j "$(nproc)"
