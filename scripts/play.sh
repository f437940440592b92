#!/usr/bin/env bash
# Builds the game and plays it in a window. Extra arguments go to the game (see --help).
#
# The game is built in build/, the tree scripts/test.sh and the benchmarks use as well: a new tree
# gets the same build type and warnings as the tests, so that either script reuses what the other
# compiled. Options the tree already has (tests, benchmarks) are left as they are.
#
# The game runs in the caller's folder, so that relative paths among the arguments (--script mine.txt,
# --data-dir saves) mean what they mean there; only the build happens in the project's folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/forget_make_tree.sh" "$root/build"
if [ -f "$root/build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$root/build" -DIVR_DESKTOP=ON >/dev/null
else
  bash "$root/scripts/configure.sh" dev -DIVR_TESTS=OFF -DIVR_BENCH=OFF
fi
cmake --build "$root/build" -j"$(nproc)" --target iron-viper-raid | { grep -Ev '^\[[0-9]+/[0-9]+\] ' || true; }
game="$root/build/iron-viper-raid"

# Each suggestion plays in a data directory of its own, so that none depends on what another left. The
# paths are written as they work from the caller's folder.
suggestions() {
  local at="$root/"
  [ "$PWD" = "$root" ] && at=""
  cat <<TXT
No display was found, so the game cannot open its window here.
To play headless instead (the same game without a window), for example:
  ${at:-./}build/iron-viper-raid --headless --autoplay --location city --levels 1-5 --data-dir "\$(mktemp -d)"   # watch the bot play
  ${at:-./}build/iron-viper-raid --headless --script ${at}tests/scripted_runs/city_level_1.txt --data-dir "\$(mktemp -d)"   # a scripted run
  ${at:-./}build/iron-viper-raid --help                                                                         # every option
TXT
}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
  exec "$game" "$@"
fi
if [ $# -eq 0 ]; then
  suggestions
  exit 0
fi
# No display, but arguments: the game's own command line answers them (--help, --version, a headless
# run, a wrong option). A window it cannot open fails at once on X11 instead of opening unseen
# through some other video driver, and then the suggestions follow.
status=0
SDL_VIDEODRIVER=x11 "$game" "$@" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 2 ] && [[ " $* " != *" --headless "* ]]; then suggestions >&2; fi
exit "$status"
