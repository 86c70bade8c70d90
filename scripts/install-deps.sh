#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Kinetra needs to build, test and run. Idempotent: when every
# package is already there it only asks dpkg and returns at once.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libboost-math-dev
  libtomlplusplus-dev
  qt6-base-dev qt6-svg-dev libgl-dev
  fonts-crosextra-carlito fontconfig
  xvfb xauth libx11-dev poppler-utils
  dpkg-dev file desktop-file-utils appstream
  python3
  clang-format clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
