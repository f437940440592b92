#!/usr/bin/env python3
"""How stereo a recording of the game's sound is: RMS of left, right, their mean and their difference,
and the correlation of the two channels, over the recording and, with --every, over each stretch of it.

    scripts/stereo_figures.py FILE.raw [--from S] [--to S] [--every S]

FILE.raw is what SDL's disk audio driver writes from the game (44.1 kHz, stereo, 32-bit float), e.g.:

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=play.raw SDL_VIDEODRIVER=offscreen \\
        build/iron-viper-raid --quiet --seed 1 --data-dir "$(mktemp -d)" --autoplay --location city \\
        --levels 1-3 --seconds 60
"""
import argparse
import array
import math
import sys

RATE = 44100


def figures(samples, start, end):
    sl = sr = sm = sd = slr = 0.0
    n = 0
    for i in range(2 * start, 2 * end, 2):
        l, r = samples[i], samples[i + 1]
        sl += l * l
        sr += r * r
        slr += l * r
        sm += (l + r) * (l + r) * 0.25
        sd += (l - r) * (l - r)
        n += 1
    if n == 0:
        return None
    corr = slr / math.sqrt(sl * sr) if sl > 0 and sr > 0 else float("nan")
    return {
        "seconds": n / RATE,
        "rms_left": math.sqrt(sl / n),
        "rms_right": math.sqrt(sr / n),
        "rms_mid": math.sqrt(sm / n),
        "rms_left_minus_right": math.sqrt(sd / n),
        "correlation": corr,
    }


def show(label, f):
    if f is None:
        print(f"{label}: no samples")
        return
    share = f["rms_left_minus_right"] / f["rms_mid"] * 100 if f["rms_mid"] > 0 else float("nan")
    print(
        f"{label}: {f['seconds']:.1f} s, RMS L {f['rms_left']:.4f}, R {f['rms_right']:.4f}, "
        f"(L+R)/2 {f['rms_mid']:.4f}, L-R {f['rms_left_minus_right']:.4f} ({share:.1f} % of (L+R)/2), "
        f"L/R correlation {f['correlation']:.3f}"
    )


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("file")
    ap.add_argument("--from", dest="start", type=float, default=0, help="seconds into the recording")
    ap.add_argument("--to", dest="end", type=float, default=None, help="seconds into the recording")
    ap.add_argument("--every", type=float, default=None, help="also the figures of each stretch of S seconds")
    a = ap.parse_args()
    samples = array.array("f")
    with open(a.file, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    frames = len(samples) // 2
    start = min(frames, int(a.start * RATE))
    end = frames if a.end is None else min(frames, int(a.end * RATE))
    show(f"{start / RATE:.0f}-{end / RATE:.0f} s", figures(samples, start, end))
    if a.every:
        step = int(a.every * RATE)
        for b in range(start, end, step):
            show(f"  {b / RATE:.0f}-{min(end, b + step) / RATE:.0f} s", figures(samples, b, min(end, b + step)))

if __name__ == "__main__":
    main()
