#!/usr/bin/env bash
# Makes a build tree that an older checkout configured with Make forget its configuration, so that it
# is configured afresh with Ninja (CMake refuses to change a tree's generator; its objects are rebuilt).
#
#   scripts/forget_make_tree.sh DIR
set -euo pipefail
if grep -qs '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$1/CMakeCache.txt"; then
  rm -rf "$1/CMakeCache.txt" "$1/CMakeFiles"
fi
