#!/usr/bin/env bash
# Runs every example README.md shows, as a reader would type them, so that they stay true:
# - each fenced `sh` block as one shell session from the repository's root, with a home of its own
#   (the default data directory starts empty) and no display; `scripts/test.sh` and `scripts/web.sh`
#   lines are left out, since CI runs the tests and the browser build's checks before this, and
#   serving the page never ends;
# - each fenced `script` block as a scripted run of the game on a fresh store;
# - scripts/play.sh without a display: its suggestions, first to last and last to first on one home,
#   --help and a wrong option passed through to the game, and relative paths from the caller's folder.
# Needs the game built in build/ (scripts/test.sh). Prints a line a check; exits 1 if any failed.
set -uo pipefail
cd "$(dirname "$0")/.."

bin=build/iron-viper-raid
[ -x "$bin" ] || { echo "readme_examples: $bin is missing; run scripts/test.sh first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Runs "$@" with no display, in a fresh home named $1; shows the end of its output if it fails.
# The check's name is $2.
check() {
  local home="$work/$1" name=$2 t0=$SECONDS
  shift 2
  mkdir -p "$home"
  if env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME -u IRON_VIPER_RAID_DATA \
    HOME="$home" "$@" >"$home.log" 2>&1; then
    echo "readme_examples: $name passed ($((SECONDS - t0)) s)"
  else
    echo "readme_examples: $name FAILED:"
    tail -n 30 "$home.log"
    failed=1
  fi
}

# Splits README.md into one file a fenced block of the kinds above: sh-1, sh-2, ..., script-1, ...
awk -v dir="$work" '
  /^```/ {
    if (inside) { inside = 0; if (file) close(file); file = "" }
    else {
      inside = 1; kind = substr($0, 4)
      if (kind == "sh" || kind == "script") { n[kind]++; file = dir "/" kind "-" n[kind] }
    }
    next
  }
  inside && file { print > file }' README.md

blocks=0
for block in "$work"/sh-*; do
  [ -e "$block" ] || continue
  blocks=$((blocks + 1))
  grep -Ev '^bash scripts/test\.sh|scripts/web\.sh' "$block" >"$block.run"
  check "home-${block##*/}" "README ${block##*/} ($(grep -c . "$block.run") lines)" bash -e -o pipefail "$block.run"
done
for block in "$work"/script-*; do
  [ -e "$block" ] || continue
  blocks=$((blocks + 1))
  mkdir -p "$work/data-${block##*/}"
  check "home-${block##*/}" "README ${block##*/} ($(grep -c . "$block") steps)" \
    "$bin" --headless --quiet --script "$block" --data-dir "$work/data-${block##*/}"
done
[ "$blocks" -gt 0 ] || { echo "readme_examples: README.md shows no sh or script block" >&2; exit 1; }

# play.sh's suggestions, taken from what it prints, must pass in either order on one home.
check play-plain "play.sh without a display and without arguments" bash scripts/play.sh
grep '^  \./build/iron-viper-raid ' "$work/play-plain.log" | sed 's/ *#.*$//' >"$work/suggested"
if [ "$(wc -l <"$work/suggested")" -eq 0 ]; then
  echo "readme_examples: play.sh suggested nothing:"
  cat "$work/play-plain.log"
  failed=1
fi
{ cat "$work/suggested"; tac "$work/suggested"; } >"$work/suggested.run"
check play-suggestions "play.sh's $(wc -l <"$work/suggested") suggestions, in order and reversed" \
  bash -e -o pipefail "$work/suggested.run"

check play-help "play.sh --help without a display" bash -c \
  'bash scripts/play.sh --help | grep -q "^usage: iron-viper-raid"'
check play-bad-option "play.sh with a wrong option, without a display" bash -c \
  'bash scripts/play.sh --bogus; [ $? -eq 2 ]'
# Relative paths among the arguments mean the caller's folder, not the project's.
mkdir -p "$work/caller"
printf 'wait 5\nexpect-active TitleCard\n' >"$work/caller/mine.txt"
check play-caller-folder "play.sh with relative --script and --data-dir from another folder" bash -c \
  "cd '$work/caller' && bash '$PWD/scripts/play.sh' --headless --quiet --script mine.txt --data-dir saves &&
   [ -f saves/progress.db ] && [ ! -e '$PWD/saves' ]"

exit "$failed"
