#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, in build/ (the tree scripts/play.sh
# and the benchmarks use too, so nothing is compiled twice). Prints what needs a person: compiler
# messages, each failed test with its output, and the totals.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests
bash scripts/configure.sh dev
# Older checkouts and notes name the test build build-test/.
[ -L build-test ] || { rm -rf build-test && ln -s build build-test; }
# Ninja's progress lines and ctest's line for every passed test are left out.
cmake --build build -j"$(nproc)" | { grep -Ev '^\[[0-9]+/[0-9]+\] ' || true; }
ctest --test-dir build --output-on-failure -j"$(nproc)" |
  { grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$' || true; }
# The browser build and its tests in headless Chromium, in phone contexts (it installs what it needs).
bash scripts/web.sh check
