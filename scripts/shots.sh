#!/usr/bin/env bash
# Renders the screenshot gallery: fixed, seeded scripted runs of the game in an offscreen GL window,
# one PNG a row of the table below, into a folder (default: shots/ in the repository).
#   bash scripts/shots.sh [OUT_DIR] [NAME_FILTER]
# Needs a built game (build/iron-viper-raid, or $IVR_BINARY) and sqlite3 to seed the saved progress.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-shots}"
filter="${2:-}"
bin="${IVR_BINARY:-build/iron-viper-raid}"
[ -x "$bin" ] || { echo "shots: no game at $bin (bash scripts/configure.sh dev && cmake --build build)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "shots: needs sqlite3 (apt install sqlite3)" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Steps shared by the rows: the home screen once its launch ad has gone, and a location's level 30
# (opened by the seeded progress) up to the start of its briefing.
to_menu='wait 5s\nexpect-active play\n'
level30() { printf 'wait 5s\\npress play\\npress %s\\nwait 10\\npress "Level 30"\\n' "$1"; }

# name | saved progress to seed (key=value ...) | script steps (printf escapes)
rows=(
  "menu||${to_menu}"
  "city-overview|citylvl=29|$(level30 city)wait 4.5s\n"
  "desert-overview|desertlvl=29|$(level30 desertlevels)wait 4.5s\n"
  "jungle-overview|junglelvl=29|$(level30 jungle)wait 4.5s\n"
  "beach-overview|waterlvl=29|$(level30 water)wait 4.5s\n"
  "city-fight|citylvl=29|$(level30 city)wait 5s\npress canvass\nwait 3s\nkill\nwait 20\n"
  "desert-fight|desertlvl=29|$(level30 desertlevels)wait 5s\npress canvass\nwait 3s\nkill\nwait 20\n"
  "jungle-fight|junglelvl=29|$(level30 jungle)wait 5s\npress canvass\nwait 3s\nkill\nwait 20\n"
  "beach-fight|waterlvl=29|$(level30 water)wait 5s\npress canvass\nwait 3s\nkill\nwait 20\n"
)

failed=0
for row in "${rows[@]}"; do
  IFS='|' read -r name seed steps <<<"$row"
  [ -n "$filter" ] && [[ "$name" != *$filter* ]] && continue
  data="$work/$name"
  mkdir -p "$data"
  if [ -n "$seed" ]; then
    # A first short run creates the store; the seeded keys then go straight into it.
    "$bin" --headless --quiet --frames 2 --data-dir "$data" >/dev/null
    for kv in $seed; do
      sqlite3 "$data/progress.db" "INSERT INTO prefs(key, kind, value) VALUES('${kv%%=*}', 'int', ${kv#*=})
                                   ON CONFLICT(key) DO UPDATE SET kind = 'int', value = excluded.value"
    done
  fi
  printf "$steps" >"$data/steps.txt"
  if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --quiet --seed 1 --data-dir "$data" \
       --script "$data/steps.txt" --screenshot "$out/$name.png" >"$data/log.txt" 2>&1; then
    echo "shots: $out/$name.png"
  else
    echo "shots: $name failed:" >&2
    cat "$data/log.txt" >&2
    failed=1
  fi
done
# The close-ups (soldiers in their poses, a muzzle flash, impacts) and the sound of a City level as a
# spectrogram.
if [ -z "${2:-}" ]; then
  bash "$(dirname "$0")/closeups.sh" "$out" || failed=1
  bash "$(dirname "$0")/sound_gallery.sh" "$out" || failed=1
fi
exit $failed
