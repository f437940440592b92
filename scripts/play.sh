#!/usr/bin/env bash
# Builds the game and plays it in a window. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIVR_DESKTOP=ON -DIVR_TESTS=OFF -DIVR_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target iron-viper-raid
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  cat <<'TXT'
No display was found, so the game cannot open its window here.
To play headless instead (the same game without a window), for example:
  ./build/iron-viper-raid --headless --autoplay --location city --levels 1-5   # watch the bot play
  ./build/iron-viper-raid --headless --script tests/scripts/city_level_1.txt   # a scripted run
  ./build/iron-viper-raid --help                                               # every option
TXT
  exit 0
fi
exec ./build/iron-viper-raid "$@"
