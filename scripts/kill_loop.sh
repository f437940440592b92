#!/usr/bin/env bash
# Kill loop: plays a location's campaign with the bot, kills the game with SIGKILL at random moments,
# restarts it on the same data directory, and checks after every kill that the store is intact, that
# it holds exactly what the last won level committed, and that the next run carries on from there.
#
#   scripts/kill_loop.sh [--binary FILE] [--kills N] [--seed S] [--location city|desert|jungle|beach]
#                        [--from LEVEL]
#
# --from starts every campaign on a store that has already won LEVEL, so that short loops reach the
# end of the campaign, and the kills around its last commit, many times.
# Prints the counts at the end; exits 1 on any lost committed value or damaged store.
set -uo pipefail

bin=""
kills_wanted=100
seed=1
location=city
from=0
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) bin=$2; shift 2 ;;
    --kills) kills_wanted=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --location) location=$2; shift 2 ;;
    --from) from=$2; shift 2 ;;
    *) echo "usage: $0 [--binary FILE] [--kills N] [--seed S] [--location L] [--from LEVEL]" >&2; exit 2 ;;
  esac
done
case "$bin" in
  "") bin="$(cd "$(dirname "$0")/.." && pwd)/build/iron-viper-raid" ;;
  /*) ;;
  *) bin="$PWD/$bin" ;;
esac
case "$location" in
  city) key=citylvl; title=City ;;
  desert) key=desertlvl; title=Desert ;;
  jungle) key=junglelvl; title=Jungle ;;
  beach) key=waterlvl; title=Beach ;;
  *) echo "kill_loop: unknown location $location" >&2; exit 2 ;;
esac
[ -x "$bin" ] || { echo "kill_loop: no game binary at $bin" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill_loop: the sqlite3 tool is missing" >&2; exit 2; }

RANDOM=$seed
work=$(mktemp -d)
pid=0
trap '[ "$pid" -gt 0 ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT

kills=0 restarts=0 lost=0 corrupt=0 campaigns=0 levels_won=0 continued=0 ahead=0 failed_runs=0 bot_losses=0
campaign_dir=""
# What the store must hold: the last won level and the cash after it (0 0 for a fresh store).
want_level=0 want_cash=0

problem() {
  echo "kill_loop: run $runs (seed $seed): $*" >&2
}

new_campaign() {
  campaigns=$((campaigns + 1))
  campaign_dir="$work/campaign-$campaigns"
  mkdir -p "$campaign_dir"
  want_level=0 want_cash=0
  [ "$from" -gt 0 ] || return 0
  "$bin" --headless --quiet --frames 1 --data-dir "$campaign_dir" >/dev/null
  sqlite3 "$campaign_dir/progress.db" \
    "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('$key', 'int', $from)"
  read_store
  want_level=$store_level want_cash=$store_cash
}

# The per-level lines of a run, as "level cash kills", one a line: the numbers of a line that starts
# with the location's title are level, kills, seconds, frames and cash, in that order.
levels_of() {
  awk -v title="$title" '
    index($0, title) == 1 {
      n = 0; s = $0
      while (match(s, /-?[0-9]+(\.[0-9]+)?/)) { v[++n] = substr(s, RSTART, RLENGTH); s = substr(s, RSTART + RLENGTH) }
      if (n >= 5) print v[1], v[5], v[2]
    }' "$1"
}

# Reads the store of the campaign as the next start will find it: a copy of the database and its
# write-ahead log, so that the check itself changes nothing. Sets store_level, store_cash, store_ok.
read_store() {
  local db="$campaign_dir/progress.db" copy="$work/check.db"
  store_level=0 store_cash=0 store_ok=1
  rm -f "$copy" "$copy-wal" "$copy-shm"
  if compgen -G "$campaign_dir/progress.db.bad-*" >/dev/null; then
    problem "the game moved its store aside as damaged: $(ls "$campaign_dir" | tr '\n' ' ')"
    store_ok=0
    return
  fi
  [ -e "$db" ] || return 0
  cp "$db" "$copy"
  [ -e "$db-wal" ] && cp "$db-wal" "$copy-wal"
  local integrity
  integrity=$(sqlite3 "$copy" 'PRAGMA integrity_check' 2>&1)
  if [ "$integrity" != "ok" ]; then
    problem "integrity_check says: $integrity"
    store_ok=0
    return
  fi
  local values
  values=$(sqlite3 -separator ' ' "$copy" \
    "SELECT (SELECT value FROM prefs WHERE key = '$key' AND kind = 'int'),
            (SELECT value FROM prefs WHERE key = 'totalpoints' AND kind = 'int')" 2>&1) || {
    problem "cannot read the prefs table: $values"
    store_ok=0
    return
  }
  read -r store_level store_cash <<<"$values"
  store_level=${store_level:-0} store_cash=${store_cash:-0}
}

# Checks one run's lines against where the store stood when it started: the first won level is the
# next one, every level follows the one before, and every win pays its kills and the bonus.
check_lines() {
  local file=$1 level cash k prev_level=$want_level prev_cash=$want_cash first=1
  while read -r level cash k; do
    if [ "$level" -ne $((prev_level + 1)) ]; then
      problem "won level $level after level $prev_level; expected level $((prev_level + 1))"
      lost=$((lost + 1))
    else
      [ "$first" -eq 1 ] && [ "$prev_level" -gt 0 ] && continued=$((continued + 1))
      if [ "$cash" -ne $((prev_cash + 10 * k + 50)) ]; then
        problem "level $level ended with cash $cash; $prev_cash + $k kills x 10 + 50 makes $((prev_cash + 10 * k + 50))"
        lost=$((lost + 1))
      fi
    fi
    first=0
    prev_level=$level prev_cash=$cash
    levels_won=$((levels_won + 1))
  done < <(levels_of "$file")
  want_level=$prev_level want_cash=$prev_cash
}

runs=0
new_campaign
t0=$SECONDS
while [ "$kills" -lt "$kills_wanted" ]; do
  out="$work/run-$runs.out"
  [ "$want_level" -gt 0 ] || [ -e "$campaign_dir/progress.db" ] && restarts=$((restarts + 1))
  # The bot plays the range it is given from its first level, so each run starts where the store stands.
  "$bin" --headless --quiet --autoplay --location "$location" --levels "$((want_level + 1))-160" \
    --data-dir "$campaign_dir" --seed "$((seed + runs))" >"$out" 2>"$work/run.err" &
  pid=$!
  runs=$((runs + 1))
  ms=$((50 + RANDOM % 1451))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  status=$?
  pid=0
  case "$status" in
    137) kills=$((kills + 1)) ;;
    0) ;;
    1)
      if grep -qs "the player died" "$out" "$work/run.err"; then
        # The bot lost a fight: the store keeps what it had, and the next run plays the level again, as
        # a player would. What this loop checks (nothing committed is lost) is not touched by it.
        bot_losses=$((bot_losses + 1))
      else
        problem "the game ended by itself with status $status"
        tail -n 5 "$out" "$work/run.err" >&2
        failed_runs=$((failed_runs + 1))
        [ "$failed_runs" -lt 5 ] || break
      fi
      ;;
    *)
      problem "the game ended by itself with status $status"
      tail -n 5 "$out" "$work/run.err" >&2
      failed_runs=$((failed_runs + 1))
      [ "$failed_runs" -lt 5 ] || break
      ;;
  esac

  check_lines "$out"
  read_store
  if [ "$store_ok" -eq 0 ]; then
    corrupt=$((corrupt + 1))
    new_campaign
    continue
  elif [ "$store_level" -eq "$want_level" ] && [ "$store_cash" -eq "$want_cash" ]; then
    :
  elif [ "$store_level" -eq $((want_level + 1)) ] && [ "$store_cash" -ge $((want_cash + 50)) ] &&
    [ $(((store_cash - want_cash) % 10)) -eq 0 ]; then
    # Killed between the win's commit and its line: one level ahead, with that level's pay.
    ahead=$((ahead + 1))
    want_level=$store_level want_cash=$store_cash
  else
    problem "the store holds $key=$store_level cash=$store_cash; the last won level committed $want_level and $want_cash"
    lost=$((lost + 1))
    want_level=$store_level want_cash=$store_cash
  fi
  if [ "$status" -eq 0 ]; then
    # The whole campaign was won before a kill landed: start another one.
    [ "$want_level" -eq 160 ] || { problem "the campaign ended at level $want_level"; failed_runs=$((failed_runs + 1)); }
    new_campaign
  elif [ "$want_level" -eq 160 ]; then
    # Killed after the last level's commit but before the game could end: nothing is left to carry
    # on from, so the next run starts another campaign.
    new_campaign
  fi
done

echo "kill loop: $kills kills, $restarts restarts, $campaigns campaign(s), $levels_won levels won," \
  "$continued restarts carried on at the next level, $ahead kills between a commit and its line," \
  "$lost lost committed values, $corrupt corrupt files, $failed_runs failed runs, $bot_losses fights lost" \
  "by the bot ($((SECONDS - t0)) s)"
[ "$lost" -eq 0 ] && [ "$corrupt" -eq 0 ] && [ "$failed_runs" -eq 0 ]
