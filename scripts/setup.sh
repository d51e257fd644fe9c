#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (only what is missing).
set -euo pipefail
packages=(g++ cmake ninja-build ccache pkg-config git clang-format
          nlohmann-json3-dev libfmt-dev libsqlite3-dev zlib1g-dev libssl-dev libcurl4-openssl-dev
          libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core fonts-noto-color-emoji
          xvfb xauth xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
