#!/usr/bin/env bash
# Configures a build tree with a preset (see CMakePresets.json), after the extra -D options given:
#
#   scripts/configure.sh PRESET [-DNAME=VALUE ...]
#
# The trees are built with Ninja. A tree an older checkout made with Make is configured afresh (its
# objects are rebuilt), since CMake refuses to change a tree's generator.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
case "$preset" in
  dev) tree=build ;;
  *) tree=build-$preset ;;
esac
if grep -qs '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$tree/CMakeCache.txt"; then
  rm -rf "$tree/CMakeCache.txt" "$tree/CMakeFiles"
fi
cmake --preset "$preset" "$@" >/dev/null
