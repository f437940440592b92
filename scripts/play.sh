#!/usr/bin/env bash
# Builds the game and plays it: in a window when a display is there, headless otherwise.
# Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIVR_TESTS=OFF -DIVR_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target iron-viper-raid
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ "$#" -gt 0 ]; then
  exec ./build/iron-viper-raid "$@"
fi
echo "no display found: playing headless (pass --headless or run under a desktop to get the window)"
exec ./build/iron-viper-raid --headless --seconds 30
