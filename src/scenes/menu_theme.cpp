// The main menu's theme, a loop of four bars.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/synth.h"
#include "scenes/sounds.h"

namespace scenes {

namespace {

using namespace engine::synth;

// ---- The menu theme: four bars in D minor (Dm, Bb, F, C) at 100 beats a minute, a pulsing bass, a
// soft pad, drums and a short horn-like call over it.
constexpr double kBeat = 0.6;
constexpr int kThemeBars = 4;
// 0.6 s × 4 beats × 4 bars = 9.6 s. The chords and the call are both laid out to fill exactly this
// span.
constexpr double kThemeSeconds = kBeat * 4 * kThemeBars;

// Works out each sample from its time t by summing whatever notes sound at that moment. Only the
// noise and the filters carry state from one sample to the next, so the callback relies on being
// called in time order.
std::vector<float> makeMenuTheme() {
    // Root and the two other notes of each bar's chord.
    const std::array<std::array<int, 3>, kThemeBars> chords{
        {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}}};
    // The call: (beat, length in beats, note); one phrase over the four bars.
    struct Note {
        double beat, beats;
        int note;
    };
    // Beats count from the start of the loop, not of the bar. The last note ends at beat 16, the
    // loop's end, so its release falls wholly in the wrapped tail.
    const std::array<Note, 9> call{{{0, 1.5, 74},
                                    {1.5, 0.5, 72},
                                    {2, 2, 69},
                                    {4, 1.5, 70},
                                    {5.5, 0.5, 69},
                                    {6, 2, 65},
                                    {8, 3, 72},
                                    {12, 1, 71},
                                    {13, 3, 67}}};
    Noise noise(79);
    Svf bassTone(700, 0.7), padTone(1400, 0.9), callTone(2200, 0.6), snare(1800, 0.5), hats(7000, 0.6);
    const int eighths = kThemeBars * 8;
    return renderLoop(
        kThemeSeconds, 1.5,
        [&](double t, int) {
            // Drawn once per sample, outside the loops, so overlapping hats and snares share one
            // value.
            double n = noise.next();
            double bass = 0, pad = 0, drums = 0, horn = 0;
            // Every note starts inside the loop; those still ringing past its end wrap onto the start.
            int nowEighth = static_cast<int>(t / (kBeat / 2));
            // Looks at the current eighth and the two before it, so a hit is dropped at most 0.9 s
            // after it starts. Past the loop's end no new hits begin: at t = 9.7, nowEighth is 32
            // and k runs from 30 to 31.
            for (int k = std::max(0, nowEighth - 2); k <= std::min(nowEighth, eighths - 1); ++k) {
                double nt = t - k * kBeat / 2;
                int root = chords[static_cast<size_t>(k / 8)][0] - 12;
                double saw = 2 * std::fmod(midiHz(root) * nt, 1.0) - 1;
                bass += saw * pluck(nt, 0.004, k % 2 ? 0.08 : 0.14) * (k % 2 ? 0.7 : 1.0);
                double hatEnv = decay(nt, 0.012) * (k % 2 ? 0.6 : 1.0);
                drums += n * hatEnv * 0.15;
                int beatInBar = (k % 8) / 2;
                if (k % 2 == 0 && (beatInBar == 0 || beatInBar == 2)) {
                    // The kick's pitch starts at 120 Hz and settles towards 45.
                    double f = 45 + 75 * std::exp(-nt / 0.03);
                    drums += std::sin(kTwoPi * f * nt) * pluck(nt, 0.002, 0.12) * 1.1;
                }
                if (k % 2 == 0 && (beatInBar == 1 || beatInBar == 3))
                    drums += n * pluck(nt, 0.002, 0.06) * 0.9 +
                             std::sin(kTwoPi * 190 * nt) * decay(nt, 0.04) * 0.5;
            }
            int nowBar = static_cast<int>(t / (kBeat * 4));
            // The previous bar is included because its chord is still fading when the next one
            // starts.
            for (int b = std::max(0, nowBar - 1); b <= std::min(nowBar, kThemeBars - 1); ++b) {
                double nt = t - b * kBeat * 4;
                // Rises over 0.4 s, holds to 2.2 s of the 2.4 s bar, then fades across the bar
                // line under the next chord's rise.
                double env =
                    nt < 0.4 ? nt / 0.4 : (nt < kBeat * 4 - 0.2 ? 1.0 : decay(nt - (kBeat * 4 - 0.2), 0.25));
                for (int note : chords[static_cast<size_t>(b)]) {
                    double f = midiHz(note + 12);
                    // The second, slightly sharp sine beats slowly against the first: about 1.3
                    // times a second at 440 Hz.
                    pad += (std::sin(kTwoPi * f * nt) + 0.4 * std::sin(kTwoPi * f * 1.003 * nt + 1) +
                            0.2 * std::sin(kTwoPi * 2 * f * nt)) *
                           env;
                }
            }
            for (const Note& c : call) {
                double nt = t - c.beat * kBeat;
                double len = c.beats * kBeat;
                if (nt < 0 || nt > len + 0.6) continue;
                double f = midiHz(c.note) * (1 + 0.004 * std::sin(kTwoPi * 5 * nt) * std::min(1.0, nt / 0.3));
                double tone = std::sin(kTwoPi * f * nt) + 0.5 * std::sin(kTwoPi * 2 * f * nt) +
                              0.25 * std::sin(kTwoPi * 3 * f * nt);
                // The level sinks from 1 to 0.7 over the note's length, and the release starts
                // from that same 0.7, so there is no jump at nt = len.
                double env = (nt < 0.03 ? nt / 0.03 : 1.0) *
                             (nt < len ? 1 - 0.3 * nt / len : 0.7 * decay(nt - len, 0.12));
                horn += tone * env;
            }
            bassTone.run(bass);
            padTone.run(pad);
            callTone.run(horn);
            snare.run(drums);
            hats.run(drums);
            return bassTone.low() * 0.6 + padTone.low() * 0.12 + callTone.low() * 0.22 + drums * 0.25;
        },
        0.6f, Seam::WrapTails);
}

}  // namespace

void registerMenuTheme() {
    addMono("menu_theme", makeMenuTheme, {.loops = true});
}

}  // namespace scenes
