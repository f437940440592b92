#!/usr/bin/env bash
# The game in a browser (WebAssembly + WebGL 2): installs the tools it needs from Debian's packages,
# builds the site into build-web/site/ and serves it, or runs the browser tests.
#
#   scripts/web.sh          install, build, and serve on http://127.0.0.1:8000 (IVR_WEB_HOST=0.0.0.0
#                           serves the local network too; IVR_WEB_PORT changes the port)
#   scripts/web.sh build    install what is missing and build into build-web/site/
#   scripts/web.sh check    build, then run the server's and the browser's tests (tests/web/)
#
# IVR_WEB_JOBS sets how many compilers run at once (default: one a core).
# SDL2 and SQLite are built for wasm from Debian's source packages once, and kept in build-web/deps/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
deps=$out/deps
site=$out/site
jobs=${IVR_WEB_JOBS:-$(nproc)}
# Debian's emscripten finds its node modules (acorn, ...) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

log() { echo "web.sh: $*"; }

install_tools() {
  local packages=(emscripten cmake ninja-build build-essential tcl brotli fonttools fonts-dejavu-core libstb-dev
                  chromium chromium-driver)
  command -v npm >/dev/null || packages+=(npm)
  command -v node >/dev/null || packages+=(nodejs)
  local missing=()
  for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
  use_emscripten_cache
}

# Debian's emscripten cache is frozen: it must already hold the prebuilt system libraries. A user who
# cannot write it (its lock file included) works on a copy in the build tree. Decided once emscripten
# is installed, since before that the shared cache does not exist.
use_emscripten_cache() {
  local shared=/usr/share/emscripten/cache
  [ -w "$shared" ] && return 0
  if [ ! -f "$deps/emcache/sysroot_install.stamp" ]; then
    rm -rf "$deps/emcache" && mkdir -p "$deps" && cp -r "$shared" "$deps/emcache"
  fi
  export EM_CACHE=$deps/emcache
}

# A deb-src entry for the mirror and suite that apt already uses, so that `apt-get source` works.
enable_sources() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:' && return 0
  local list=/etc/apt/sources.list.d/iron-viper-raid-src.sources uri suite
  uri=$(grep -rhoE '^URIs: *\S+' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v security | head -1 | awk '{print $2}')
  suite=$(grep -rhoE '^Suites: *\S+' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 | awk '{print $2}')
  if [ -z "$uri" ]; then
    read -r uri suite < <(grep -hE '^deb ' /etc/apt/sources.list 2>/dev/null | grep -v security | head -1 | awk '{print $2, $3}')
  fi
  [ -n "$uri" ] && [ -n "$suite" ] || { log "no apt mirror found to fetch sources from"; exit 1; }
  log "adding deb-src $uri $suite"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suite" | $sudo tee "$list" >/dev/null
  $sudo apt-get update -qq
}

fetch_source() {  # package: downloads its Debian source into deps/src (once)
  mkdir -p "$deps/src"
  ls "$deps/src/$1"_*.orig.tar.* >/dev/null 2>&1 && return 0
  enable_sources
  (cd "$deps/src" && apt-get source --download-only -qq "$1" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  ls "$deps/src/$1"_*.orig.tar.* >/dev/null 2>&1 || { log "could not download the source of $1"; exit 1; }
}

# SDL2's own configuration for Emscripten (include/SDL_config_emscripten.h) and only the parts a page
# uses, compiled in parallel: SDL's CMake run makes some 300 serial compiler checks, which took
# minutes with emcc; this takes seconds. A small CMake package file lets find_package(SDL2) see it.
sdl2_source_dirs=(src src/atomic src/audio src/audio/disk src/audio/dummy src/audio/emscripten src/cpuinfo
  src/dynapi src/events src/file src/filesystem/emscripten src/haptic src/haptic/dummy src/hidapi
  src/joystick src/joystick/emscripten src/joystick/virtual src/libm src/loadso/dlopen src/locale
  src/locale/emscripten src/misc src/misc/emscripten src/power src/power/emscripten src/render
  src/render/opengles2 src/render/software src/sensor src/sensor/dummy src/stdlib src/thread
  src/thread/generic src/timer src/timer/unix src/video src/video/emscripten src/video/yuv2rgb)

build_sdl2() {
  [ -f "$deps/sdl2/.built" ] && return 0
  fetch_source libsdl2
  local t0=$SECONDS src=$deps/sdl2-src prefix=$deps/sdl2
  log "building SDL2 for wasm (once)"
  rm -rf "$src" "$prefix" && mkdir -p "$src/obj" "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
  tar xzf "$deps/src/"libsdl2_*.orig.tar.gz -C "$src" --strip-components=1
  (cd "$src" && for d in "${sdl2_source_dirs[@]}"; do ls "$d"/*.c; done) >"$src/files.txt"
  (cd "$src" && xargs -P "$jobs" -I{} sh -c 'emcc -O2 -DNDEBUG -Iinclude -c "$1" -o "obj/$(echo "$1" | tr / _).o"' _ {} \
    <files.txt) >"$deps/sdl2.log" 2>&1 || { tail -n 30 "$deps/sdl2.log"; log "SDL2 did not build"; exit 1; }
  emar rcs "$prefix/lib/libSDL2.a" "$src"/obj/*.o
  cp "$src"/include/*.h "$prefix/include/SDL2/"
  cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<'CMAKE'
# SDL2 built for wasm by scripts/web.sh: one static library and its headers.
get_filename_component(_sdl2_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 STATIC IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES
    IMPORTED_LOCATION "${_sdl2_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_sdl2_prefix}/include;${_sdl2_prefix}/include/SDL2")
endif()
set(SDL2_FOUND TRUE)
CMAKE
  rm -rf "$src"
  touch "$prefix/.built"
  log "SDL2 took $((SECONDS - t0)) s"
}

# The amalgamation made from Debian's sqlite3 source (the same version as the desktop build's), compiled
# for a single-threaded page that loads no extensions.
# Made in two steps: the amalgamation and its header first (the game's configuration reads the
# header), then its compilation, which takes one core for half a minute while the game compiles.
prepare_sqlite() {
  [ -f "$deps/sqlite/libsqlite3.a" ] && return 0
  fetch_source sqlite3
  local src=$deps/sqlite-src
  log "building SQLite for wasm (once)"
  rm -rf "$src" && mkdir -p "$src/build" "$deps/sqlite"
  tar xJf "$(ls "$deps/src/"sqlite3_*.orig.tar.xz | grep -v www)" -C "$src" --strip-components=1
  (cd "$src/build" && ../configure --disable-tcl >/dev/null 2>&1 && make sqlite3.c >/dev/null 2>&1)
  cp "$src/build/sqlite3.h" "$deps/sqlite/"
}

compile_sqlite() {
  [ -f "$deps/sqlite/libsqlite3.a" ] && return 0
  local t0=$SECONDS src=$deps/sqlite-src
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_DQS=0 \
    -c "$src/build/sqlite3.c" -o "$deps/sqlite/sqlite3.o"
  emar rcs "$deps/sqlite/libsqlite3.a" "$deps/sqlite/sqlite3.o"
  rm -rf "$src" "$deps/sqlite/sqlite3.o"
  log "SQLite's compilation took $((SECONDS - t0)) s"
}

# DejaVu Sans cut down to the glyphs the game bakes (printable ASCII and Latin-1).
subset_font() {
  local font=$deps/font/DejaVuSans.ttf
  [ -f "$font" ] && return 0
  mkdir -p "$deps/font"
  pyftsubset /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --unicodes=U+0020-007E,U+00A0-00FF \
    --layout-features='kern' --output-file="$font" 2>&1 | grep -v 'FFTM NOT subset' || true
}

configure_game() {
  # Warnings are errors here as in the desktop build: the browser's compiler sees things g++ does not.
  bash scripts/forget_make_tree.sh "$out/game"
  emcmake cmake -G Ninja -S . -B "$out/game" -DCMAKE_BUILD_TYPE=Release -DIVR_WERROR=ON -DIVR_DESKTOP=ON -DIVR_TESTS=OFF -DIVR_BENCH=OFF \
    -DSDL2_DIR="$deps/sdl2/lib/cmake/SDL2" -DSQLite3_INCLUDE_DIR="$deps/sqlite" \
    -DSQLite3_LIBRARY="$deps/sqlite/libsqlite3.a" -DIVR_WEB_FONT="$deps/font/DejaVuSans.ttf" >/dev/null
}

# Everything but the program's link (it waits for SQLite), then the program.
compile_game() {
  local t0=$SECONDS sqlite=$1
  cmake --build "$out/game" -j"$jobs" --target ivr_web
  wait "$sqlite"
  cmake --build "$out/game" -j"$jobs" --target iron-viper-raid
  log "game took $((SECONDS - t0)) s"
}

make_icons() {
  mkdir -p "$deps/icons"
  local maker=$deps/icons/make_icons
  if [ ! -x "$maker" ] || [ web/make_icons.cpp -nt "$maker" ]; then
    g++ -std=c++20 -O2 -I/usr/include/stb web/make_icons.cpp -o "$maker"
  fi
  "$maker" "$site"
}

assemble_site() {
  rm -rf "$site" && mkdir -p "$site"
  cp "$out/game/iron-viper-raid.js" "$out/game/iron-viper-raid.wasm" "$out/game/iron-viper-raid.data" "$site/"
  cp web/shell.css web/shell.js web/manifest.webmanifest "$site/"
  # The loading bar's total: the module and the packed files, as they arrive decompressed.
  sed "s/@SIZES@/$(stat -c %s "$site/iron-viper-raid.wasm") $(stat -c %s "$site/iron-viper-raid.data")/" \
    web/index.html >"$site/index.html"
  make_icons
  # The worker's cache is named after the files it holds, so a new build replaces the old cache.
  local files version
  files=$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | sort)
  version=$(cd "$site" && cat $files | sha256sum | cut -c1-16)
  {
    echo "const CACHE_NAME = 'iron-viper-raid-$version';"
    echo "const FILES = ['./', $(printf "'%s', " $files | sed 's/, $//')];"
    cat web/sw.js
  } >"$site/sw.js"
  # Pre-compressed copies for a server that sends them (web/serve.mjs does).
  find "$site" -type f ! -name '*.png' ! -name '*.gz' ! -name '*.br' | while read -r f; do
    gzip -9 -k -n -f "$f"
    brotli -q 11 -k -f "$f"
  done
}

report_sizes() {
  local total=0 size
  for f in $(cd "$site" && find . -type f ! -name '*.gz' ! -name '*.br' | sed 's|^\./||' | sort); do
    if [ -f "$site/$f.br" ]; then size=$(stat -c %s "$site/$f.br"); else size=$(stat -c %s "$site/$f"); fi
    total=$((total + size))
    printf 'web.sh:   %-28s %9d bytes, %9d compressed\n' "$f" "$(stat -c %s "$site/$f")" "$size"
  done
  log "site: $total bytes compressed (brotli) for a first visit"
}

build() {
  local t0=$SECONDS
  install_tools
  build_sdl2
  prepare_sqlite
  compile_sqlite &
  local sqlite=$!
  subset_font
  configure_game
  compile_game "$sqlite"
  assemble_site
  report_sizes
  log "build took $((SECONDS - t0)) s"
}

case "${1:-}" in
  "")
    build
    log "serving http://${IVR_WEB_HOST:-127.0.0.1}:${IVR_WEB_PORT:-8000}/"
    exec node web/serve.mjs "$site" "${IVR_WEB_HOST:-127.0.0.1}" "${IVR_WEB_PORT:-8000}"
    ;;
  build) build ;;
  deps) install_tools && build_sdl2 && prepare_sqlite && compile_sqlite && subset_font ;;
  check)
    build
    (cd tests/web && { [ -d node_modules/playwright-core ] || npm install --no-audit --no-fund --silent; })
    node --test tests/web/serve_test.mjs
    node tests/web/run.mjs "$site"
    ;;
  *)
    echo "usage: scripts/web.sh [build|check]" >&2
    exit 2
    ;;
esac
