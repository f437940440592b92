// The world's render scale following the frame time: down to its floor under steady slow frames, back
// to full when frames keep their pace, steady under noise, and never more than a bounded step a look.
#include "platform/engine/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::DynamicResolution;

constexpr float kPace = 1.0f / 60;

// Feeds `seconds` of frames of `frameSeconds` each; returns the scale after every frame.
std::vector<float> run(DynamicResolution& d, float seconds, float frameSeconds) {
    std::vector<float> scales;
    for (float t = 0; t < seconds; t += frameSeconds) scales.push_back(d.frame(frameSeconds));
    return scales;
}

// A renderer whose frame costs a fixed part plus a part that goes with the pixels drawn, with noise;
// runs `seconds` of it and returns the scale of every frame.
std::vector<float> drawn(DynamicResolution& d, float seconds, float fixed, float fullPixels, float noise,
                         unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> jitter(1 - noise, 1 + noise);
    std::vector<float> scales;
    for (float t = 0; t < seconds;) {
        const float s = d.scale();
        const float frame = (fixed + fullPixels * s * s) * jitter(rng);
        t += frame;
        scales.push_back(d.frame(frame));
    }
    return scales;
}

int changes(const std::vector<float>& scales, size_t from = 0) {
    int n = 0;
    for (size_t i = from + 1; i < scales.size(); ++i) n += scales[i] != scales[i - 1];
    return n;
}

TEST(DynamicResolution, SteadySlowFramesLowerTheScaleToTheFloorInBoundedSteps) {
    for (float frame : {0.03f, 0.1f, 0.2f}) {
        DynamicResolution d(kPace);
        std::vector<float> scales = run(d, 20, frame);
        EXPECT_FLOAT_EQ(d.scale(), DynamicResolution::kMinScale) << frame;
        for (size_t i = 1; i < scales.size(); ++i) {
            EXPECT_LE(scales[i - 1] - scales[i], DynamicResolution::kMaxDrop + 1e-6f) << frame;
            EXPECT_LE(scales[i], scales[i - 1]) << "slow frames never raise it";
        }
        // About a second between looks: five at least to go from 1 to 0.5.
        size_t floorAt = 0;
        while (scales[floorAt] > DynamicResolution::kMinScale) ++floorAt;
        EXPECT_GE(float(floorAt + 1) * frame, 4.5f) << frame;
    }
}

TEST(DynamicResolution, FramesThatKeepThePaceRaiseItBackToFull) {
    DynamicResolution d(kPace);
    run(d, 20, 0.05f);
    ASSERT_FLOAT_EQ(d.scale(), DynamicResolution::kMinScale);
    std::vector<float> scales = run(d, 30, kPace);
    EXPECT_FLOAT_EQ(d.scale(), DynamicResolution::kMaxScale);
    for (size_t i = 1; i < scales.size(); ++i)
        EXPECT_LE(scales[i] - scales[i - 1], DynamicResolution::kRaise + 1e-6f);
    // Under a quality's own pixel budget it starts at that ceiling and never goes above it; a ceiling
    // below the floor holds it there.
    DynamicResolution capped(kPace);
    capped.setCeiling(0.8f);
    EXPECT_FLOAT_EQ(capped.scale(), 0.8f);
    run(capped, 20, kPace);
    EXPECT_FLOAT_EQ(capped.scale(), 0.8f);
    capped.setCeiling(0.4f);
    run(capped, 20, 0.05f);
    EXPECT_FLOAT_EQ(capped.scale(), 0.4f);
    // A slower pace (low quality's 30 a second) is kept by frames that would be slow at 60.
    DynamicResolution low(1.0f / 30);
    run(low, 20, 0.03f);
    EXPECT_FLOAT_EQ(low.scale(), DynamicResolution::kMaxScale);
}

TEST(DynamicResolution, NoiseAndHitchesDoNotMakeItFlicker) {
    {
        // Frames around the pace, a fifth of them spikes, and a load's long frame now and then.
        DynamicResolution d(kPace);
        std::vector<float> scales;
        for (int i = 0; i < 60 * 60; ++i)
            scales.push_back(d.frame(i % 500 == 0 ? 1.5f
                                     : i % 5 == 0 ? 0.04f
                                                  : kPace * (i % 2 ? 0.8f : 1.0f)));
        EXPECT_EQ(changes(scales), 0);
    }
    for (float noise : {0.1f, 0.3f}) {
        // A renderer that keeps its pace only near 0.7: the scale settles there and stays, bar a few
        // tries upwards that the holds space out.
        DynamicResolution d(kPace);
        const float fixed = 0.004f, fullPixels = (kPace - fixed) / (0.7f * 0.7f);
        std::vector<float> scales = drawn(d, 120, fixed, fullPixels, noise);
        const size_t lastMinute = scales.size() / 2;
        EXPECT_LE(changes(scales, lastMinute), 8) << noise;
        for (size_t i = lastMinute; i < scales.size(); ++i) {
            EXPECT_GE(scales[i], 0.55f) << noise;
            EXPECT_LE(scales[i], 0.85f) << noise;
        }
    }
}

}  // namespace
