// Tests of the game's sounds: every clip the game names exists, is audible, stays in range, starts and
// ends without a click (a loop runs on across its seam instead), and reports the length it really has;
// only gunfire and blasts duck the ambience; each place's bed is stereo; names it does not make are
// silent.
#include "scenes/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/mixer.h"
#include "support/mixer_ears.h"

namespace {

namespace clip_synth = engine::clip_synth;

// Checks the game's synthesized clips by measuring their samples, with no sound device involved.
// The fixture registers the clips before each test, and the tests then ask the clip table for
// samples, lengths and flags by name. Loops and one-shot clips are held to different rules at
// their ends, and this list decides which rule a clip gets. The ambience test goes one step
// further and plays each bed through a mixer, measuring the two output channels.
const std::vector<std::string> kLoops{"ambience_city", "ambience_desert", "ambience_jungle", "ambience_beach",
                                      "menu_theme"};

struct Stats {
    float peak = 0;
    double rms = 0;
    // Kept apart from the peak because a NaN sample loses the comparison in std::max and would
    // leave the peak looking normal.
    bool finite = true;
};

// Gathers all three figures in one pass. For the samples 0.5 and -1 the peak is 1, the squares add
// up to 1.25, and the rms is the root of 0.625, about 0.79. An empty clip gives an rms of 0
// instead of dividing by zero.
Stats statsOf(const std::vector<float>& s) {
    Stats st;
    double sum = 0;
    for (float v : s) {
        if (!std::isfinite(v)) st.finite = false;
        st.peak = std::max(st.peak, std::fabs(v));
        // Summed in double, since adding many small squares to a large float total would lose
        // precision over a long clip.
        sum += double(v) * v;
    }
    st.rms = s.empty() ? 0 : std::sqrt(sum / s.size());
    return st;
}

using testing_support::Channels;
using testing_support::facingAlongZ;
using testing_support::listen;

struct SoundsTest : ::testing::Test {
    // Runs before each test, so registration is repeated within one process and has to bear that.
    void SetUp() override { scenes::registerSounds(); }
};

TEST_F(SoundsTest, EveryNamedClipIsAudibleInRangeAndClickFree) {
    std::vector<std::string> expected{"click",
                                      "completed",
                                      "failed",
                                      "voice",
                                      "type",
                                      "footstep",
                                      "reload",
                                      "explosion",
                                      "hit",
                                      "enemy_gunshot",
                                      "footstep_concrete",
                                      "footstep_sand",
                                      "footstep_leaves",
                                      "footstep_wet_sand",
                                      "hit_confirm",
                                      "kill_confirm",
                                      "shout_0",
                                      "shout_1",
                                      "shout_2",
                                      "splash"};
    for (int g = 0; g < scenes::kGunshotCount; ++g) expected.push_back("gunshot_" + std::to_string(g));
    const std::set<std::string> loops(kLoops.begin(), kLoops.end());
    const std::vector<std::string> registeredLoops = clip_synth::loops();
    const std::set<std::string> looping(registeredLoops.begin(), registeredLoops.end());
    // This must come before the loops are appended to the expected names below, or the ambience
    // clips would be required not to loop.
    for (const std::string& name : expected) EXPECT_FALSE(looping.count(name)) << name << " should not loop";
    for (const std::string& name : loops) EXPECT_TRUE(looping.count(name)) << name << " should loop";
    expected.insert(expected.end(), loops.begin(), loops.end());

    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(clip_synth::has(name));
        const std::vector<float>& s = clip_synth::samples(name);
        // Also guarantees that the first and last samples read below exist.
        ASSERT_GT(s.size(), 100u);
        Stats st = statsOf(s);
        EXPECT_TRUE(st.finite);
        EXPECT_LE(st.peak, 1.0f);
        EXPECT_GT(st.peak, 0.3f);
        EXPECT_GT(st.rms, 0.005);
        // A one-shot clip starts from silence and ends in it, so an end far from zero would be a
        // sudden jump, heard as a click. Loops are exempt because their end runs into their own
        // start; the seam test covers them.
        if (!loops.count(name)) {
            EXPECT_LT(std::fabs(s.front()), 0.02f);
            EXPECT_LT(std::fabs(s.back()), 0.02f);
        }
        // The length has to follow from the sample count: a clip with half as many samples as the
        // sample rate lasts 0.5 seconds. The clip handle below must report the same figure.
        EXPECT_FLOAT_EQ(clip_synth::clipLength(name), float(s.size()) / clip_synth::kSampleRate);
        EXPECT_EQ(clip_synth::clip(name).name, name);
        EXPECT_FLOAT_EQ(clip_synth::clip(name).lengthSeconds, clip_synth::clipLength(name));
    }
}

TEST_F(SoundsTest, LengthsFitWhatTheClipsAreFor) {
    struct Row {
        const char* name;
        float minSeconds, maxSeconds;
    };
    for (Row r : {Row{"click", 0.01f, 0.1f}, Row{"type", 0.01f, 0.1f}, Row{"hit", 0.03f, 0.3f},
                  Row{"footstep", 0.05f, 0.3f}, Row{"voice", 0.5f, 2.5f}, Row{"completed", 0.5f, 2.5f},
                  Row{"failed", 0.5f, 2.5f}, Row{"explosion", 0.8f, 3.0f}, Row{"reload", 0.3f, 1.5f}}) {
        SCOPED_TRACE(r.name);
        EXPECT_GE(clip_synth::clipLength(r.name), r.minSeconds);
        EXPECT_LE(clip_synth::clipLength(r.name), r.maxSeconds);
    }
}

// Played over and over, a loop must neither click nor dip where its end meets its start, on either side:
// the step across the seam is no bigger than the clip's own steps, and the seam is as loud as the rest.
TEST_F(SoundsTest, LoopsRunOnAcrossTheirSeamWithoutAClickOrADip) {
    for (const std::string& name : kLoops)
        for (int channel : {0, 1}) {
            SCOPED_TRACE(name + " channel " + std::to_string(channel));
            const std::vector<float>& s = clip_synth::samples(name, channel);
            // Sides of unequal length would drift further apart with each pass of the loop.
            EXPECT_EQ(s.size(), clip_synth::samples(name, 1 - channel).size());
            // More than a second of samples also keeps the 100 ms slices below inside the clip.
            ASSERT_GT(s.size(), size_t(clip_synth::kSampleRate));
            std::vector<float> steps;
            for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
            std::sort(steps.begin(), steps.end());
            float seamStep = std::fabs(s.front() - s.back());
            // The limit is the 99.9th percentile of the clip's own steps, not the largest, so a
            // few rare jumps cannot excuse a bad seam. With 100,000 steps it is entry 99,900 in
            // sorted order, which leaves 99 above it.
            EXPECT_LE(seamStep, steps[steps.size() * 999 / 1000]) << "the seam clicks";

            // The 100 ms on either side of the seam against the whole clip.
            const size_t span = clip_synth::kSampleRate / 10;
            // The tail goes first and the head after it, the order in which they are heard when
            // the loop wraps, giving 200 ms in all. The bounds allow the seam to be about 9 dB
            // quieter or 8 dB louder than the whole clip.
            std::vector<float> seam(s.end() - span, s.end());
            seam.insert(seam.end(), s.begin(), s.begin() + span);
            EXPECT_GT(statsOf(seam).rms, 0.35 * statsOf(s).rms) << "the level dips at the seam";
            EXPECT_LT(statsOf(seam).rms, 2.5 * statsOf(s).rms) << "the level swells at the seam";
        }
}

TEST_F(SoundsTest, OnlyGunfireAndBlastsDuckTheAmbience) {
    for (const char* loud : {"gunshot_0", "gunshot_6", "enemy_gunshot", "explosion"})
        EXPECT_TRUE(clip_synth::ducksAmbience(loud)) << loud;
    for (const char* quiet : {"footstep", "hit_confirm", "shout_1", "reload", "voice", "ambience_city"})
        EXPECT_FALSE(clip_synth::ducksAmbience(quiet)) << quiet;
}

TEST_F(SoundsTest, EachPlacesAmbienceIsAStereoBedAsLoudOnBothSides) {
    for (const char* bed : {"ambience_city", "ambience_desert", "ambience_jungle", "ambience_beach"}) {
        SCOPED_TRACE(bed);
        EXPECT_TRUE(clip_synth::isStereo(bed));
        engine::SoundCommand loop;
        loop.clip = bed;
        loop.loop = true;
        loop.sourceId = 7;
        loop.bus = engine::SoundBus::Ambience;
        engine::Mixer mixer;
        mixer.add(*engine::Mixer::voiceFor(loop, facingAlongZ()));
        Channels c = listen(mixer, 9);  // past the loop's end
        // A correlation near 1 would mean both sides carry nearly the same signal, which is mono
        // in effect. Below 0 the sides would partly cancel when summed.
        EXPECT_LT(c.correlation, 0.9);
        EXPECT_GT(c.correlation, 0.0) << "the two sides still belong to one place";
        // A difference of 1.5 dB is a level ratio of about 1.19 between the sides.
        EXPECT_NEAR(c.leftOverRightDb(), 0, 1.5);
        EXPECT_EQ(mixer.voiceCount(), 1u) << "the bed loops";
    }
    EXPECT_FALSE(clip_synth::isStereo("enemy_gunshot"));
}

// Takes each pair once, as the inner index starts one past the outer. Clips count as different if
// their lengths or a single sample differ, so this catches shared clips, not guns that merely
// sound alike.
TEST_F(SoundsTest, EachGunSoundsDifferent) {
    std::vector<std::string> guns{"enemy_gunshot"};
    for (int g = 0; g < scenes::kGunshotCount; ++g) guns.push_back("gunshot_" + std::to_string(g));
    for (size_t a = 0; a < guns.size(); ++a)
        for (size_t b = a + 1; b < guns.size(); ++b) {
            SCOPED_TRACE(guns[a] + " vs " + guns[b]);
            EXPECT_NE(clip_synth::samples(guns[a]), clip_synth::samples(guns[b]));
        }
}

TEST_F(SoundsTest, NamesTheGameDoesNotMakeAreSilentAndEmpty) {
    // The clips are registered by now, so an empty answer is due to the name. Names must match
    // exactly: a capital letter, a trailing space, a bare prefix or a number outside the range
    // finds nothing, and asking for samples or a length must still be harmless.
    for (const char* name : {"", "Click", "gunshot_7", "gunshot_", "gunshot_-1", "explosion "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(clip_synth::has(name));
        EXPECT_TRUE(clip_synth::samples(name).empty());
        EXPECT_EQ(clip_synth::clipLength(name), 0.0f);
    }
}

}  // namespace
