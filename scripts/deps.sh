#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and play (as root, or through sudo); with --tests
# also what the tests, the benchmarks and CI's checks use.
#
#   scripts/deps.sh [--tests]
set -euo pipefail
packages=(build-essential cmake pkg-config libsqlite3-dev libcli11-dev
          libsdl2-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libegl1 libstb-dev fonts-dejavu-core)
if [ "${1:-}" = "--tests" ]; then
  # sqlite3 for the kill loop's checks; a virtual X display and a small window manager for the window
  # tests (full screen is granted by a window manager).
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev sqlite3 xvfb xauth matchbox-window-manager)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
