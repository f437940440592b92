// The audio model's ducking: gunfire pulls the ambience down quickly, holds it while the shots go on,
// and lets it back slowly once they stop; quiet sounds leave it alone. The player's levels stay in 0..1.
#include "platform/engine/audio.h"

#include <gtest/gtest.h>

#include "platform/engine/clip_synth.h"

namespace engine {
namespace {

// Clips of the two kinds, as a game registers them: quiet ones and loud ones the ambience ducks under.
struct Clips {
    Clips() {
        auto blip = [] { return synth::Clip{std::vector<float>(441, 0.1f), {}}; };
        clip_synth::add("test_audio_step", blip);
        clip_synth::add("test_audio_chime", blip);
        clip_synth::add("test_audio_shot", blip, {.ducksAmbience = true});
        clip_synth::add("test_audio_far_shot", blip, {.ducksAmbience = true});
        clip_synth::add("test_audio_blast", blip, {.ducksAmbience = true});
    }
};

SoundCommand sound(const char* clip) {
    SoundCommand s;
    s.clip = clip;
    return s;
}

void run(AudioSystem& a, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) a.advance(1.0f / 60);
}

TEST(AudioSystemTest, GunfireDucksTheAmbienceWhileItLastsAndItComesBackAfter) {
    Clips registered;
    AudioSystem a;
    a.submit(sound("test_audio_step"));
    a.submit(sound("test_audio_chime"));
    run(a, 0.5f);
    EXPECT_FLOAT_EQ(a.ambienceLevel(), 1) << "quiet sounds do not duck";

    a.submit(sound("test_audio_shot"));
    run(a, 0.1f);
    EXPECT_LT(a.ambienceLevel(), 0.45f) << "down within a tenth of a second";
    // A burst: a shot every 0.2 s keeps it down.
    for (int shot = 0; shot < 5; ++shot) {
        a.submit(sound("test_audio_far_shot"));
        run(a, 0.2f);
        EXPECT_LT(a.ambienceLevel(), 0.45f) << "shot " << shot;
    }
    run(a, 0.6f);
    float partly = a.ambienceLevel();
    EXPECT_GT(partly, 0.45f) << "coming back once the shooting stops";
    EXPECT_LT(partly, 0.95f) << "but not at a jump";
    run(a, 6);
    EXPECT_NEAR(a.ambienceLevel(), 1, 1e-3f);

    // Stop commands are not sounds.
    SoundCommand stop;
    stop.clip = "test_audio_blast", stop.stop = true;
    a.submit(stop);
    run(a, 0.1f);
    EXPECT_NEAR(a.ambienceLevel(), 1, 1e-3f);
}

TEST(AudioSystemTest, LevelsStayInRange) {
    AudioSystem a;
    EXPECT_FLOAT_EQ(a.masterLevel(), 1);
    EXPECT_FLOAT_EQ(a.musicLevel(), 1);
    EXPECT_FLOAT_EQ(a.effectsLevel(), 1);
    a.setLevels(-0.5f, 0.25f, 3);
    EXPECT_FLOAT_EQ(a.masterLevel(), 0);
    EXPECT_FLOAT_EQ(a.musicLevel(), 0.25f);
    EXPECT_FLOAT_EQ(a.effectsLevel(), 1);
}

}  // namespace
}  // namespace engine
