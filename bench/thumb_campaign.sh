#!/usr/bin/env bash
# The human-model bot on a phone's touch controls (--thumb: a 300 ms reaction, a drag of at most 40 CSS
# px in 100 ms, no flick) over each location, with aim assist on and off, several seeds, one process
# and data directory each, four at a time. Prints the win rate (won tries over all tries; a lost level
# is replayed), the mean game seconds of a won level, the seconds of fighting per kill and the lowest
# health, and writes the table to OUT/table.md.
#
#   bash bench/thumb_campaign.sh [--binary PATH] [--seeds "1 2 3"] [--levels A-B] [--out DIR] [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."

bin=""
seeds="1 2 3"
levels="1-40"
out="build/thumb-campaign"
jobs=4
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) bin=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "usage: $0 [--binary PATH] [--seeds \"1 2 3\"] [--levels A-B] [--out DIR] [--jobs N]" >&2; exit 2 ;;
  esac
done
if [ -z "$bin" ]; then
  for b in build/iron-viper-raid build-test/iron-viper-raid; do [ -x "$b" ] && { bin=$b; break; }; done
fi
[ -n "$bin" ] && [ -x "$bin" ] || { echo "thumb_campaign: no game binary; build first or pass --binary" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/logs" "$out/data"
runs=()
for assist in on off; do
  for loc in city desert jungle beach; do
    for seed in $seeds; do runs+=("$assist $loc $seed"); done
  done
done
export bin out levels
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -L 1 sh -c '
  "$bin" --headless --quiet --autoplay --human --thumb --aim-assist "$0" --location "$1" --levels "$levels" \
    --seed "$2" --data-dir "$out/data/$0-$1-$2" >"$out/logs/$0-$1-$2.log" 2>&1 || true'

# One line a try: assist location won(1/0) seconds kills fighting-seconds lowest-health shots.
for f in "$out"/logs/*.log; do
  assist=$(basename "$f" | cut -d- -f1)
  awk -v a="$assist" '$2 == "level" && $4 == "kills" { print a, $1, 1, $6, $5, $18, $14, $21 }
                      $2 == "level" && $4 == "lost" { print a, $1, 0, $5, 0, 0, 0, 0 }' "$f"
done >"$out/tries.txt"

awk -v levels="$levels" -v seeds="$seeds" '
  BEGIN { nloc = split("City Desert Jungle Beach All", locs, " ") }
  {
    for (k = 0; k < 2; k++) {
      l = k ? "All" : $2
      tries[$1, l]++
      if ($3 == 1) { wins[$1, l]++; secs[$1, l] += $4; kills[$1, l] += $5; fight[$1, l] += $6; low[$1, l] += $7; shots[$1, l] += $8 }
    }
  }
  function cell(a, l,   w) {
    if (!tries[a, l]) return sprintf("%-46s", "-")
    w = wins[a, l]
    return sprintf("%5.1f%% of %3d | %5.1f s | %4.2f s | %5.1f | %3.0f", 100 * w / tries[a, l], tries[a, l],
                   w ? secs[a, l] / w : 0, kills[a, l] ? fight[a, l] / kills[a, l] : 0,
                   kills[a, l] ? shots[a, l] / kills[a, l] : 0, w ? low[a, l] / w : 0)
  }
  END {
    printf "Thumb on the touch controls, levels %s, seeds %s\n\n", levels, seeds
    printf "| location | assist on: won | level | fight/kill | shots/kill | health | assist off: won | level | fight/kill | shots/kill | health |\n"
    printf "|----------|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n"
    for (i = 1; i <= nloc; i++) printf "| %-8s | %s | %s |\n", locs[i], cell("on", locs[i]), cell("off", locs[i])
    printf "\nwon: won tries of all tries (a lost level is replayed, up to 12 times); level: mean game seconds of a\n"
    printf "won level; fight/kill: game seconds spent fighting an enemy in sight, per kill; shots/kill: rounds\n"
    printf "fired per kill; health: the mean lowest health of a won level\n"
  }' "$out/tries.txt" | tee "$out/table.md"
grep -h "autoplay failed" "$out"/logs/*.log | sed 's/^/  /' || true
