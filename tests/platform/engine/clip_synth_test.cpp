// Tests of the clip library and the synthesis tools: a registered clip is made once, on first use, and
// a name keeps its first recipe; traits say which clips loop and which duck the ambience; unknown names
// are silent; rendered clips start and end without a click at the peak they ask for; loops fold their
// overlap onto the start; stereo loops keep one gain for both sides; the side gain keeps the power.
#include "platform/engine/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

float peakOf(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(ClipSynthTest, AClipIsMadeOnceOnFirstUseAndANameKeepsItsFirstRecipe) {
    int made = 0;
    auto tone = [&made](float level) {
        return [&made, level] {
            ++made;
            return synth::Clip{std::vector<float>(4410, level), {}};
        };
    };
    EXPECT_TRUE(clip_synth::add("test_library_tone", tone(0.5f)));
    EXPECT_TRUE(clip_synth::has("test_library_tone"));
    EXPECT_EQ(made, 0) << "nothing is synthesised before it is asked for";
    EXPECT_FLOAT_EQ(clip_synth::clipLength("test_library_tone"), 0.1f);
    EXPECT_EQ(clip_synth::clip("test_library_tone"), (AudioClip{"test_library_tone", 0.1f}));
    EXPECT_EQ(clip_synth::samples("test_library_tone", 1), clip_synth::samples("test_library_tone", 0))
        << "a mono clip sounds alike on both sides";
    EXPECT_FALSE(clip_synth::isStereo("test_library_tone"));

    EXPECT_FALSE(clip_synth::add("test_library_tone", tone(0.9f)));
    EXPECT_FLOAT_EQ(clip_synth::samples("test_library_tone")[0], 0.5f);
    EXPECT_EQ(made, 1);
    const std::vector<std::string> names = clip_synth::names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test_library_tone"), 1);
}

TEST(ClipSynthTest, TraitsTellTheLoopsAndTheLoudClips) {
    auto silence = [] { return synth::Clip{std::vector<float>(100, 0.0f), {}}; };
    clip_synth::add("test_traits_loop", silence, {.loops = true});
    clip_synth::add("test_traits_loud", silence, {.ducksAmbience = true});
    clip_synth::add("test_traits_plain", silence);
    const std::vector<std::string> loops = clip_synth::loops();
    EXPECT_NE(std::find(loops.begin(), loops.end(), "test_traits_loop"), loops.end());
    EXPECT_EQ(std::find(loops.begin(), loops.end(), "test_traits_loud"), loops.end());
    EXPECT_TRUE(clip_synth::ducksAmbience("test_traits_loud"));
    EXPECT_FALSE(clip_synth::ducksAmbience("test_traits_loop"));
    EXPECT_FALSE(clip_synth::ducksAmbience("test_traits_plain"));
}

TEST(ClipSynthTest, UnknownNamesAreSilentAndEmpty) {
    for (const char* name : {"", "test_never_registered"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(clip_synth::has(name));
        EXPECT_TRUE(clip_synth::samples(name).empty());
        EXPECT_TRUE(clip_synth::samples(name, 1).empty());
        EXPECT_FALSE(clip_synth::isStereo(name));
        EXPECT_FALSE(clip_synth::ducksAmbience(name));
        EXPECT_EQ(clip_synth::clipLength(name), 0.0f);
    }
}

TEST(SynthTest, ARenderedClipStartsAndEndsSilentAtThePeakItAsksFor) {
    std::vector<float> s = synth::render(
        0.1, [](double, int) { return 3.0; }, 0.5f);
    ASSERT_EQ(s.size(), size_t(0.1 * synth::kSampleRate));
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
    EXPECT_FLOAT_EQ(peakOf(s), 0.5f);
    EXPECT_FLOAT_EQ(s[s.size() / 2], 0.5f);
    EXPECT_TRUE(synth::render(
                    0.1, [](double, int) { return 0.0; }, 0.5f) == std::vector<float>(4410, 0.0f))
        << "silence stays silent";
}

TEST(SynthTest, ALoopFoldsItsOverlapOntoItsStart) {
    // One second of silence and then a tail: wrapped, the tail sounds at the start of the loop.
    auto tail = [](double t, int) { return t >= 1 ? 1.0 : 0.0; };
    std::vector<double> wrapped = synth::loopBuffer(1, 0.5, tail, synth::Seam::WrapTails);
    ASSERT_EQ(wrapped.size(), size_t(synth::kSampleRate));
    EXPECT_EQ(wrapped.front(), 1.0);
    EXPECT_EQ(wrapped[synth::kSampleRate / 2 - 1], 1.0);
    EXPECT_EQ(wrapped[synth::kSampleRate / 2], 0.0);
    // Cross-faded, the start leans from the tail into the loop's own sound.
    std::vector<double> faded = synth::loopBuffer(1, 0.5, tail, synth::Seam::CrossFade);
    EXPECT_NEAR(faded.front(), 1.0, 1e-3);
    EXPECT_NEAR(faded[synth::kSampleRate / 2 - 1], 0.0, 1e-3);
}

TEST(SynthTest, AStereoLoopScalesBothSidesAlike) {
    auto side = [](int channel) -> synth::Recipe {
        return [channel](double t, int) {
            return (channel == 0 ? 1.0 : 0.5) * std::sin(synth::kTwoPi * 100 * t);
        };
    };
    synth::Clip c = synth::renderStereoLoop(1, 0.1, side, 0.8f, synth::Seam::CrossFade);
    ASSERT_EQ(c.left.size(), c.right.size());
    EXPECT_NEAR(peakOf(c.left), 0.8f, 1e-3f);
    EXPECT_NEAR(peakOf(c.right), 0.4f, 1e-3f);
}

TEST(SynthTest, TheSideGainKeepsThePowerAndIsEvenInTheMiddle) {
    for (double side : {-1.0, -0.4, 0.0, 0.7, 1.0, 3.0}) {
        SCOPED_TRACE(side);
        double l = synth::sideGain(0, side), r = synth::sideGain(1, side);
        EXPECT_NEAR(l * l + r * r, 2.0, 1e-6);
        EXPECT_EQ(side<0, l> r + 1e-9);
    }
    EXPECT_NEAR(synth::sideGain(0, 0), 1.0, 1e-6);
    EXPECT_NEAR(synth::sideGain(1, -1), 0.0, 1e-6);
}

}  // namespace
}  // namespace engine
