#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and play (as root, or through sudo); with --tests
# also what the tests, the benchmarks and CI's checks use.
#
#   scripts/deps.sh [--tests]
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsqlite3-dev libcli11-dev
          libsdl2-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libegl1 libstb-dev fonts-dejavu-core)
if [ "${1:-}" = "--tests" ]; then
  # sqlite3 for the kill loop's checks; a virtual X display and a small window manager for the window
  # tests (full screen is granted by a window manager); clang-format for the layout check.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev sqlite3 xvfb xauth matchbox-window-manager clang-format)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Another apt or dpkg run (an unattended upgrade, a second terminal) may hold apt's locks: wait for
# it rather than fail. apt-get waits for dpkg's lock itself (DPkg::Lock::Timeout), but `update` does
# not wait for the lock on the package lists, so that one is retried here for as long.
wait_seconds=600
apt_update() {
  local waited=0 out
  until out=$($sudo apt-get -o DPkg::Lock::Timeout=$wait_seconds update -qq 2>&1); do
    if [[ "$out" != *"Could not get lock"* ]] || [ "$waited" -ge "$wait_seconds" ]; then
      echo "$out" >&2
      return 1
    fi
    [ "$waited" -gt 0 ] || echo "waiting for another apt process to finish..." >&2
    sleep 5
    waited=$((waited + 5))
  done
}
echo "installing: ${missing[*]}"
apt_update
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=$wait_seconds install -y -qq "${missing[@]}" >/dev/null
