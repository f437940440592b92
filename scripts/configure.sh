#!/usr/bin/env bash
# Configures a build tree with a preset (see CMakePresets.json), after the extra -D options given:
#
#   scripts/configure.sh PRESET [-DNAME=VALUE ...]
#
# The trees are built with Ninja; one an older checkout made with Make is configured afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
case "$preset" in
  dev) tree=build ;;
  *) tree=build-$preset ;;
esac
bash scripts/forget_make_tree.sh "$tree"
cmake --preset "$preset" "$@" >/dev/null
