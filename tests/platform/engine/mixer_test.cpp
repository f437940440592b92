// Tests of the mixer as the ears hear it: a shot to one side is clearly louder in that ear, one ahead or
// behind is even, and the pan keeps the power of a sound.
#include "platform/engine/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/clip_synth.h"
#include "platform/engine/synth.h"
#include "support/mixer_ears.h"

namespace engine {
namespace {

// A burst of noise that dies away, as broad as a shot.
const char* shotClip() {
    clip_synth::add("test_mixer_shot", [] {
        synth::Noise noise(5);
        return synth::Clip{
            synth::render(
                0.3, [&](double t, int) { return noise.next() * synth::decay(t, 0.05); }, 0.9f),
            {}};
    });
    return "test_mixer_shot";
}

using testing_support::Channels;
using testing_support::facingAlongZ;
using testing_support::listen;

TEST(MixerTest, AShotIsLouderInTheEarOnItsSideAndEvenAheadOrBehind) {
    struct Row {
        const char* where;
        Vec3 position;
        double minDb, maxDb;  // left over right
    };
    for (Row r :
         {Row{"90 degrees right", {10, 1.6f, 0}, -100, -6}, Row{"90 degrees left", {-10, 1.6f, 0}, 6, 100},
          Row{"45 degrees left", {-7, 1.6f, 7}, 3, 100}, Row{"ahead", {0, 1.6f, 10}, -0.5, 0.5},
          Row{"behind", {0, 1.6f, -10}, -0.5, 0.5}}) {
        SCOPED_TRACE(r.where);
        SoundCommand shot;
        shot.clip = shotClip();
        shot.positional = true;
        shot.position = r.position;
        Mixer mixer;
        mixer.add(*Mixer::voiceFor(shot, facingAlongZ()));
        Channels c = listen(mixer, clip_synth::clipLength(shot.clip) + 0.01);
        EXPECT_GT(c.left + c.right, 0.01);
        EXPECT_GE(c.leftOverRightDb(), r.minDb);
        EXPECT_LE(c.leftOverRightDb(), r.maxDb);
        EXPECT_EQ(mixer.voiceCount(), 0u) << "the shot ends with its clip";
    }
}

TEST(MixerTest, ThePanKeepsTheSoundsPowerAndShadowsOnlyTheFarEar) {
    for (float lateral : {-1.0f, -0.5f, 0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE(lateral);
        StereoMix m = panLaw(lateral);
        EXPECT_NEAR(m.left.gain * m.left.gain + m.right.gain * m.right.gain, 2.0f, 1e-4f);
        const EarMix& nearEar = lateral < 0 ? m.left : m.right;
        const EarMix& farEar = lateral < 0 ? m.right : m.left;
        EXPECT_GE(nearEar.gain, farEar.gain);
        EXPECT_EQ(nearEar.shadow, 1.0f);
        EXPECT_EQ(nearEar.delay, 0);
        EXPECT_LE(farEar.shadow, 1.0f);
        EXPECT_GE(farEar.delay, 0);
    }
    StereoMix centre = panLaw(0);
    EXPECT_FLOAT_EQ(centre.left.gain, 1);
    EXPECT_FLOAT_EQ(centre.right.gain, 1);
    EXPECT_EQ(centre.left.shadow, 1.0f);
    EXPECT_EQ(centre.right.delay, 0);
    StereoMix side = panLaw(1);
    EXPECT_LT(side.left.shadow, 0.5f) << "the head takes the highs off the far ear";
    EXPECT_GT(side.left.delay, 10) << "and the sound reaches it later";
    // Not placed, or at the listener's head: in the middle.
    EXPECT_FLOAT_EQ(panFor({5, 0, 0}, Listener{}).left.gain, 1);
    EXPECT_FLOAT_EQ(panFor({0, 1.6f, 0}, facingAlongZ()).right.gain, 1);
}

}  // namespace
}  // namespace engine
