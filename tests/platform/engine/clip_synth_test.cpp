// Tests of the synthesised clips: every clip the game names exists, is audible, stays in range, starts
// and ends without a click, and reports the length it really has; unknown names are silent.
#include "platform/engine/clip_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Stats {
    float peak = 0;
    double rms = 0;
    bool finite = true;
};

Stats statsOf(const std::vector<float>& s) {
    Stats st;
    double sum = 0;
    for (float v : s) {
        if (!std::isfinite(v)) st.finite = false;
        st.peak = std::max(st.peak, std::fabs(v));
        sum += double(v) * v;
    }
    st.rms = s.empty() ? 0 : std::sqrt(sum / s.size());
    return st;
}

TEST(ClipSynthTest, EveryNamedClipIsAudibleInRangeAndClickFree) {
    std::vector<std::string> expected{"click", "completed", "failed", "voice", "type", "footstep", "reload",
                                      "explosion", "hit", "enemy_gunshot"};
    for (int g = 0; g < clip_synth::kGunshotCount; ++g) expected.push_back("gunshot_" + std::to_string(g));
    EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()),
              std::set<std::string>(clip_synth::names().begin(), clip_synth::names().end()));

    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(clip_synth::has(name));
        const std::vector<float>& s = clip_synth::samples(name);
        ASSERT_GT(s.size(), 100u);
        Stats st = statsOf(s);
        EXPECT_TRUE(st.finite);
        EXPECT_LE(st.peak, 1.0f);
        EXPECT_GT(st.peak, 0.3f);
        EXPECT_GT(st.rms, 0.005);
        EXPECT_LT(std::fabs(s.front()), 0.02f);
        EXPECT_LT(std::fabs(s.back()), 0.02f);
        EXPECT_FLOAT_EQ(clip_synth::clipLength(name), float(s.size()) / clip_synth::kSampleRate);
        EXPECT_EQ(clip_synth::clip(name).name, name);
        EXPECT_FLOAT_EQ(clip_synth::clip(name).lengthSeconds, clip_synth::clipLength(name));
    }
}

TEST(ClipSynthTest, LengthsFitWhatTheClipsAreFor) {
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

TEST(ClipSynthTest, EachGunSoundsDifferent) {
    std::vector<std::string> guns{"enemy_gunshot"};
    for (int g = 0; g < clip_synth::kGunshotCount; ++g) guns.push_back("gunshot_" + std::to_string(g));
    for (size_t a = 0; a < guns.size(); ++a)
        for (size_t b = a + 1; b < guns.size(); ++b) {
            SCOPED_TRACE(guns[a] + " vs " + guns[b]);
            EXPECT_NE(clip_synth::samples(guns[a]), clip_synth::samples(guns[b]));
        }
}

TEST(ClipSynthTest, UnknownNamesAreSilentAndEmpty) {
    for (const char* name : {"", "Click", "gunshot_7", "gunshot_", "gunshot_-1", "explosion "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(clip_synth::has(name));
        EXPECT_TRUE(clip_synth::samples(name).empty());
        EXPECT_EQ(clip_synth::clipLength(name), 0.0f);
    }
}

}  // namespace
}  // namespace engine
