#!/usr/bin/env bash
# CI after the tests: every example README.md shows, the unit tests and a monkey soak under
# AddressSanitizer and UBSan, the kill loop on the normal build, and the bot over the first levels of
# every location and the last levels of one. Each part prints how long it took; any report, loss or failed level fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
bin=build/iron-viper-raid
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

timed() {
  local name=$1 t0=$SECONDS
  shift
  "$@"
  echo "ci_extra: $name took $((SECONDS - t0)) s"
}

# Runs "name command..." lines, up to $jobs at once; shows the end of each one's output and fails
# if any of them failed.
parallel() {
  local failed=0 pids=() names=()
  finish_first() {
    if ! wait "${pids[0]}"; then
      echo "ci_extra: ${names[0]} failed:"
      tail -n 60 "$work/${names[0]}.log"
      failed=1
    else
      tail -n 2 "$work/${names[0]}.log"
    fi
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  }
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    names+=("${line%% *}")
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
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j"$jobs" 2>&1 | { grep -E '(error|warning):' || true; }
}

sanitized_unit_tests() {
  export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
  export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
  ctest --preset asan -j"$jobs" | { grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$' || true; }
}

sanitized_monkey() {
  export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
  export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
  parallel <<EOF
monkey-1 build-asan/iron-viper-raid --headless --quiet --monkey 200000 --seed 1 --data-dir $work/monkey-1
monkey-2 build-asan/iron-viper-raid --headless --quiet --monkey 200000 --seed 2 --data-dir $work/monkey-2
EOF
}

kill_loop() {
  bash scripts/kill_loop.sh --binary "$bin" --kills 100 --seed 1
}

# Campaigns that start near their end, so kills land around the last level's commit again and again.
kill_loop_campaign_end() {
  bash scripts/kill_loop.sh --binary "$bin" --kills 20 --seed 2 --from 155
}

autoplay() {
  # The last levels are played from a store that has won everything before them.
  "$bin" --headless --quiet --frames 1 --data-dir "$work/ap-end" >/dev/null
  sqlite3 "$work/ap-end/progress.db" "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('citylvl', 'int', 149)"
  local runs=""
  for loc in city desert jungle beach; do
    runs+="autoplay-$loc $bin --headless --quiet --autoplay --location $loc --levels 1-20 --seed 1 --data-dir $work/ap-$loc"$'\n'
  done
  runs+="autoplay-city-end $bin --headless --quiet --autoplay --location city --levels 150-160 --seed 1 --data-dir $work/ap-end"
  parallel <<<"$runs"
}

[ -x "$bin" ] || { echo "ci_extra: $bin is missing; run scripts/test.sh first" >&2; exit 1; }
t0=$SECONDS
timed "README examples and play.sh without a display" bash scripts/readme_examples.sh
timed "sanitizer build" sanitizer_build
timed "unit tests under the sanitizers" sanitized_unit_tests
timed "sanitizer monkey (2 seeds x 200000 frames)" sanitized_monkey
timed "kill loop (100 kills)" kill_loop
timed "kill loop near the campaign's end (20 kills)" kill_loop_campaign_end
timed "autoplay (levels 1-20 everywhere, 150-160 in the city)" autoplay
echo "ci_extra: all parts passed in $((SECONDS - t0)) s"
