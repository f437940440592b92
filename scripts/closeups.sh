#!/usr/bin/env bash
# Renders the gallery of close-ups from seeded scripted runs in an offscreen window: a soldier in
# several animation poses, a fallen enemy, a muzzle flash, impacts on two surfaces.
#
#   scripts/closeups.sh [OUT_DIR] [NAME...]  (default build/shots; every shot unless names are given;
#                                            scripts/shots.sh runs it after the scenes)
#
# Each shot is one row of the table below: its name, the menu button of its location, the level, and
# the steps after the briefing (the script language of --script, see README).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/shots}
shift || true
game=${IVR_GAME:-build/iron-viper-raid}
[[ -x $game ]] || { bash scripts/configure.sh dev && cmake --build build -j"$(nproc)" --target iron-viper-raid >/dev/null; }
mkdir -p "$out"

# name | location button | level | steps (\n between steps)
shots='
soldier-run     | city         | 1 | hold run forward\nwait 1s\nview 2.2 1.3 0.6 body
soldier-aim     | city         | 1 | aim-at 0 1.4 -20\nhold aim fire\nwait 0.5s\nview 1.6 1.5 2.2 body
soldier-reload  | city         | 1 | hold reload\nwait 3\nhold nothing\nwait 0.7s\nview 1.8 1.4 1.2 body
enemy-fallen    | jungle       | 1 | kill\nwait 2s\nview 1.8 1.6 -1.2 enemy
muzzle-flash    | city         | 1 | aim-at 0 1.4 -20\nhold aim fire\nwait 18\nview 0.9 1.5 1.1 muzzle
impact-sand     | desertlevels | 1 | aim-at 3 0 -38\nhold fire\nwait 19\nhold nothing\nwait 4\nview 1.6 1.0 -2.2 impact
impact-concrete | city         | 1 | aim-at 3 0 -38\nhold fire\nwait 19\nhold nothing\nwait 4\nview 1.6 1.0 -2.2 impact
'

want=" $* "
while IFS='|' read -r name place level steps; do
    name=$(echo "$name" | xargs)
    [[ -z $name ]] && continue
    [[ $# -gt 0 && $want != *" $name "* ]] && continue
    place=$(echo "$place" | xargs)
    level=$(echo "$level" | xargs)
    steps=$(echo "$steps" | sed 's/^ *//')
    dir=$(mktemp -d)
    printf 'wait 5s\npress play\npress %s\nwait 10\npress "Level %s"\nwait 5s\npress canvass\nwait 1s\n%b\nwait 1\n' \
        "$place" "$level" "$steps" >"$dir/steps.txt"
    if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --quiet --seed 1 --data-dir "$dir" \
        --script "$dir/steps.txt" --screenshot "$out/$name.png"; then
        echo "$out/$name.png"
    else
        echo "shots: $name failed" >&2
    fi
    rm -rf "$dir"
done <<<"$shots"
