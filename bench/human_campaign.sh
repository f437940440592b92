#!/usr/bin/env bash
# The human-model bot over the whole campaign: every location, several seeds, one process and one data
# directory each, all at once. Writes the win rate and the time per level as a table (by 10-level
# band) and as an SVG plot against the level, and checks them against the difficulty goals.
#
#   bash bench/human_campaign.sh [--binary PATH] [--seeds "1 2 3"] [--levels A-B] [--out DIR] [--report-only]
# --report-only writes the table and the plot again from the logs of an earlier run in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

bin=""
seeds="1 2 3"
levels="1-160"
out="build/human-campaign"
run=1
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) bin=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --report-only) run=0; shift ;;
    *) echo "usage: $0 [--binary PATH] [--seeds \"1 2 3\"] [--levels A-B] [--out DIR] [--report-only]" >&2; exit 2 ;;
  esac
done
run_all() {
  if [ -z "$bin" ]; then
    for b in build/iron-viper-raid build-test/iron-viper-raid; do [ -x "$b" ] && { bin=$b; break; }; done
  fi
  [ -n "$bin" ] && [ -x "$bin" ] || { echo "human_campaign: no game binary; build first or pass --binary" >&2; exit 1; }

  rm -rf "$out"
  mkdir -p "$out/logs" "$out/data"
  ms() { echo $(( $(date +%s%N) / 1000000 )); }
  t0=$(ms)
  pids=()
  for loc in city desert jungle beach; do
    for seed in $seeds; do
      ( s=$(ms)
        "$bin" --headless --quiet --autoplay --human --location "$loc" --levels "$levels" --seed "$seed" \
          --data-dir "$out/data/$loc-$seed" >"$out/logs/$loc-$seed.log" 2>&1 || true
        echo "wall $(( ($(ms) - s) / 1000 ))" >>"$out/logs/$loc-$seed.log" ) &
      pids+=($!)
    done
  done
  for p in "${pids[@]}"; do wait "$p"; done
  wall=$(( ($(ms) - t0) / 1000 ))
  echo "$wall" >"$out/wall"
}

wall=0
if [ "$run" = 1 ]; then
  run_all
else
  wall=$(cat "$out/wall" 2>/dev/null || echo 0)
fi

# One line a try: location level won(1/0) seconds.
awk '$2 == "level" && ($4 == "kills" || $4 == "lost") {
       print $1, $3, ($4 == "kills") ? 1 : 0, ($4 == "kills") ? $6 : $5
     }' "$out"/logs/*.log >"$out/tries.txt"

awk -v wall="$wall" -v runs="$(ls "$out"/logs/*.log | wc -l)" -v levels="$levels" '
  BEGIN { nloc = split("City Desert Jungle Beach", locs, " ") }
  {
    loc = $1; lvl = $2 + 0; b = int((lvl - 1) / 10)
    tries[loc, b]++; tries["All", b]++
    if ($3 == 1) { wins[loc, b]++; wins["All", b]++; secs[loc, b] += $4; secs["All", b] += $4 }
    if (b > maxb) maxb = b
    if (lvl == 160) { t160++; w160 += $3 }
    if (lvl <= 40) { t40++; w40 += $3 }
  }
  END {
    printf "Human-model bot, levels %s, %d runs, %.0f s wall in all\n\n", levels, runs, wall
    printf "| levels  |"
    for (i = 1; i <= nloc; i++) printf " %-15s |", locs[i]
    printf " %-15s |\n", "All"
    printf "|---------|"
    for (i = 0; i <= nloc; i++) printf "-----------------|"
    printf "\n"
    for (b = 0; b <= maxb; b++) {
      if (!(("All", b) in tries)) continue
      printf "| %3d-%-3d |", b * 10 + 1, b * 10 + 10
      for (i = 1; i <= nloc + 1; i++) {
        l = (i <= nloc) ? locs[i] : "All"
        if (!((l, b) in tries)) { printf " %-15s |", "-"; continue }
        w = wins[l, b] + 0
        printf " %5.1f%% %6.1f s |", 100 * w / tries[l, b], w ? secs[l, b] / w : 0
      }
      printf "\n"
    }
    printf "\n(win rate over all tries; seconds: mean game time of a won level)\n\n"
    ok = 1
    if (t40) {
      printf "levels 1-40: %.1f%% of %d tries won (goal >= 95%%)\n", 100 * w40 / t40, t40
      if (w40 / t40 < 0.95) ok = 0
    }
    worst = 0
    for (b = 1; b <= maxb; b++) {
      if (!wins["All", b] || !wins["All", b - 1]) continue
      r = (secs["All", b] / wins["All", b]) / (secs["All", b - 1] / wins["All", b - 1])
      if (r > worst) { worst = r; at = b }
    }
    if (worst > 0) {
      printf "slowest step between bands: %.2fx at levels %d-%d (goal <= 1.5x)\n", worst, at * 10 + 1, at * 10 + 10
      if (worst > 1.5) ok = 0
    }
    if (t160) {
      printf "level 160: %.1f%% of %d tries won (goal >= 50%%)\n", 100 * w160 / t160, t160
      if (w160 / t160 < 0.5) ok = 0
    }
    printf "goals: %s\n", ok ? "met" : "NOT met"
  }' "$out/tries.txt" | tee "$out/table.md"

# The plot: win rate (over the seeds) and mean time of a won try against the level, per location.
awk '
  BEGIN {
    nloc = split("City Desert Jungle Beach", locs, " ")
    split("#d9534f #f0ad4e #5cb85c #337ab7", colour, " ")
    W = 960; H = 720; L = 70; R = 150; top1 = 40; h1 = 270; top2 = 390; h2 = 270
  }
  { lvl = $2 + 0; tries[$1, lvl]++; if ($3 == 1) { wins[$1, lvl]++; secs[$1, lvl] += $4; if ($4 > tmax) tmax = $4 }
    if (lvl > maxl) maxl = lvl; if (!minl || lvl < minl) minl = lvl }
  function x(l) { return L + (maxl > minl ? (l - minl) / (maxl - minl) : 0) * (W - L - R) }
  function axes(top, h, label, ymax, unit,   i, v, y, l) {
    printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#888\"/>\n", L, top, W - L - R, h
    for (i = 0; i <= 4; i++) {
      v = ymax * i / 4; y = top + h - h * i / 4
      printf "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", L, y, W - R, y
      printf "<text x=\"%d\" y=\"%.1f\" text-anchor=\"end\" font-size=\"12\">%.0f%s</text>\n", L - 6, y + 4, v, unit
    }
    for (l = 0; l <= maxl; l += 20) {
      if (l < minl) continue
      printf "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\" font-size=\"12\">%d</text>\n", x(l), top + h + 16, l
    }
    printf "<text x=\"%d\" y=\"%d\" font-size=\"15\" font-weight=\"bold\">%s</text>\n", L, top - 10, label
  }
  END {
    tmax = tmax > 0 ? tmax * 1.05 : 1
    printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"sans-serif\">\n", W, H
    printf "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", W, H
    axes(top1, h1, "Win rate per level (all seeds)", 100, "%")
    axes(top2, h2, "Game seconds per won level (mean over seeds)", tmax, "")
    printf "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\" font-size=\"13\">level</text>\n", (W - R + L) / 2, H - 12
    for (i = 1; i <= nloc; i++) {
      c = locs[i]; p1 = ""; p2 = ""
      for (l = minl; l <= maxl; l++) {
        if (!((c, l) in tries)) continue
        p1 = p1 sprintf("%.1f,%.1f ", x(l), top1 + h1 - h1 * (wins[c, l] + 0) / tries[c, l])
        if (wins[c, l]) p2 = p2 sprintf("%.1f,%.1f ", x(l), top2 + h2 - h2 * (secs[c, l] / wins[c, l]) / tmax)
      }
      printf "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\" points=\"%s\"/>\n", colour[i], p1
      printf "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\" points=\"%s\"/>\n", colour[i], p2
      printf "<rect x=\"%d\" y=\"%d\" width=\"14\" height=\"14\" fill=\"%s\"/>\n", W - R + 16, top1 + 20 * i, colour[i]
      printf "<text x=\"%d\" y=\"%d\" font-size=\"13\">%s</text>\n", W - R + 36, top1 + 20 * i + 12, c
    }
    printf "</svg>\n"
  }' "$out/tries.txt" >"$out/plot.svg"

echo
echo "wall time per run (s): $(grep -h '^wall' "$out"/logs/*.log | awk '{printf "%s ", $2}')"
grep -h "autoplay failed" "$out"/logs/*.log | sed 's/^/  /' || true
echo "table: $out/table.md  plot: $out/plot.svg  logs: $out/logs/"
