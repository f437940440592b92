#!/usr/bin/env bash
# Records a scripted City level 1 (the splash's sting, the menu with its theme, briefing, the fight, back
# to the grid) through SDL's disk audio driver and turns the recording into a spectrogram and a peak level.
#
#   scripts/sound_gallery.sh [OUT_DIR]     (default build/sound; writes city-sound.raw, city-sound.wav, city-sound.png)
#
# The raw file is the device's format as audio_output.cpp opens it: 44.1 kHz, stereo, 32-bit float.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/sound}
game=${IVR_GAME:-build/iron-viper-raid}
[[ -x $game ]] || { bash scripts/configure.sh dev && cmake --build build -j"$(nproc)" --target iron-viper-raid >/dev/null; }
if ! command -v sox >/dev/null; then
    if [[ $(id -u) -eq 0 ]]; then apt-get install -y -qq sox >/dev/null; else sudo apt-get install -y -qq sox >/dev/null; fi
fi
mkdir -p "$out"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

rm -f "$out/city-sound.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/city-sound.raw" SDL_VIDEODRIVER=offscreen \
    "$game" --quiet --seed 1 --data-dir "$dir" --real-time \
    --script tests/scripted_runs/road_city_level_1.txt
sox -t raw -r 44100 -e floating-point -b 32 -c 2 "$out/city-sound.raw" "$out/city-sound.wav"
sox "$out/city-sound.wav" -n spectrogram -x 1600 -y 513 -z 90 -t "City level 1, scripted (splash, menu, briefing, fight)" \
    -o "$out/city-sound.png"
# Peak and level of the whole recording.
sox "$out/city-sound.wav" -n stats 2>&1 | grep -E 'Pk lev dB|RMS lev dB|Length s|Flat factor' || true
echo "peak (sample): $(sox "$out/city-sound.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {max=$3} /Minimum amplitude/ {min=$3} END {if (-min > max) max = -min; print max}')"
echo "wrote $out/city-sound.png"
