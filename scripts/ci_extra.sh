#!/usr/bin/env bash
# CI after the tests: the unit tests under AddressSanitizer and UBSan, then, sharing the cores, every
# example README.md shows, a monkey soak under the sanitizers, kill loops on the normal build, and the
# bot over the first levels of every location and the last levels of one. Each part prints how long it
# took; any report, loss or failed level fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
bin=build/iron-viper-raid
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# How the sanitizers report: the first finding stops the run with its stack, leaks included.
sanitizer_env="ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1"

timed() {
  local name=$1 t0=$SECONDS
  shift
  "$@"
  echo "ci_extra: $name took $((SECONDS - t0)) s"
}

# Runs "name command..." lines, up to $jobs at once, longest first as they are listed; shows the end
# of each one's output with how long it took, and fails if any of them failed.
parallel() {
  local failed=0 pids=() names=() starts=()
  finish_first() {
    local took
    wait -n "${pids[@]}" 2>/dev/null || true
    for i in "${!pids[@]}"; do
      kill -0 "${pids[$i]}" 2>/dev/null && continue
      took=$((SECONDS - starts[i]))
      if ! wait "${pids[$i]}"; then
        echo "ci_extra: ${names[$i]} FAILED after $took s:"
        tail -n 60 "$work/${names[$i]}.log"
        failed=1
      else
        tail -n 2 "$work/${names[$i]}.log" | sed 's/^/  /'
        echo "ci_extra: ${names[$i]} passed in $took s"
      fi
      unset 'pids[i]' 'names[i]' 'starts[i]'
    done
    pids=("${pids[@]}") names=("${names[@]}") starts=("${starts[@]}")
  }
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    names+=("${line%% *}")
    starts+=("$SECONDS")
    bash -c "${line#* }" >"$work/${line%% *}.log" 2>&1 &
    pids+=($!)
    [ "${#pids[@]}" -lt "$jobs" ] || finish_first
  done
  while [ "${#pids[@]}" -gt 0 ]; do finish_first; done
  return "$failed"
}

# Asserts on and -O1 (the asan preset): builds in well under the time of an optimised build and runs
# the soak as fast.
sanitizer_build() {
  bash scripts/configure.sh asan
  cmake --build --preset asan -j"$jobs" 2>&1 | { grep -E '(error|warning):' || true; }
}

# The unit tests in shards of one process each, one a core: a process for every test, as ctest runs
# them, spent most of its time starting the sanitizers. One process also shows state one test leaves
# for the next.
sanitized_unit_tests() {
  local filter shard
  filter=$(cat build-asan/unit_tests.filter)
  for shard in $(seq 0 $((jobs - 1))); do
    echo "unit-tests-$shard env $sanitizer_env GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard build-asan/ivr_tests --gtest_brief=1 '--gtest_filter=$filter'"
  done | parallel
}

# The soak's 240,000 frames (over an hour of play) are shared among as many seeds as there are cores,
# two at least, so that a larger machine ends sooner and a small one does the same work.
monkey_runs() {
  local seeds=$((jobs > 2 ? jobs : 2)) s
  for s in $(seq 1 "$seeds"); do
    echo "monkey-$s env $sanitizer_env build-asan/iron-viper-raid --headless --quiet --monkey $((240000 / seeds)) --seed $s --data-dir $work/monkey-$s"
  done
}

# Kill loops on every location, and on campaigns that start near their end, so kills land around the
# last level's commit again and again: 120 kills in all.
kill_loop_runs() {
  local loc seed=1
  for loc in city desert jungle beach; do
    echo "kill-loop-$loc bash scripts/kill_loop.sh --binary $bin --location $loc --kills 25 --seed $seed"
    seed=$((seed + 1))
  done
  echo "kill-loop-city-end bash scripts/kill_loop.sh --binary $bin --kills 10 --seed 2 --from 155"
  echo "kill-loop-beach-end bash scripts/kill_loop.sh --binary $bin --location beach --kills 10 --seed 6 --from 155"
}

# The bot over the first levels of every location and the last levels of the city; those are played
# from a store that has won everything before them.
autoplay_runs() {
  "$bin" --headless --quiet --frames 1 --data-dir "$work/ap-end" >/dev/null
  sqlite3 "$work/ap-end/progress.db" "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('citylvl', 'int', 149)"
  echo "autoplay-city-end $bin --headless --quiet --autoplay --location city --levels 150-160 --seed 1 --data-dir $work/ap-end"
  local loc
  for loc in city desert jungle beach; do
    echo "autoplay-$loc $bin --headless --quiet --autoplay --location $loc --levels 1-20 --seed 1 --data-dir $work/ap-$loc"
  done
}

[ -x "$bin" ] || { echo "ci_extra: $bin is missing; run scripts/test.sh first" >&2; exit 1; }
t0=$SECONDS
timed "sanitizer build" sanitizer_build
timed "unit tests under the sanitizers" sanitized_unit_tests
# The rest shares the cores; the longest runs are listed first.
timed "README examples, sanitizer monkey, kill loops and autoplay" parallel < <(
  echo "readme-examples bash scripts/readme_examples.sh"
  autoplay_runs
  monkey_runs
  kill_loop_runs)
echo "ci_extra: all parts passed in $((SECONDS - t0)) s"
