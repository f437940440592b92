// What the frame output tells the mixer: the menu plays its theme on the music bus and a mission its
// place's bed on the ambience bus, each stopped when its scene ends; the saved master, music and
// effects levels scale the output; gunfire ducks the ambience; the steps sound like the ground.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/drivers/scripted_combat.h"
#include "app/session/game_session.h"
#include "platform/kit/player_controller.h"
#include "state/keys.h"
#include "support/scene_fixture.h"

namespace {

// Drives a game session frame by frame without a player and checks the sound commands and volume
// levels in its frame output. Frames run through step, which piles their commands into one log for
// the whole test; started and stopped then search that log, so a test can ask about a sound long
// after it began. Levels are read from the latest frame instead. A session has to be made on the
// fixture's engine before the first step, and enterMission needs one because it steps frames
// itself.
struct SoundMixTest : SceneFixture {
    std::unique_ptr<app::GameSession> session;
    std::vector<engine::SoundCommand> heard;

    // The session was built on the fixture's engine, so it is dropped before the fixture tears
    // down.
    void TearDown() override {
        session.reset();
        SceneFixture::TearDown();
    }
    // Frames through the session, keeping every sound command of their outputs.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine::FrameInput in;
            in.realDeltaSeconds = kFrame;
            const engine::FrameOutput& out = session->step(std::move(in));
            // Copied out each frame and never cleared here, so commands from an earlier scene stay
            // searchable.
            heard.insert(heard.end(), out.sounds.begin(), out.sounds.end());
        }
    }
    const engine::FrameOutput& out() { return session->output(); }
    // The source id must not be zero, since stopped pairs a stop with its start by that id.
    bool started(const std::string& clip, engine::SoundBus bus) const {
        return std::any_of(heard.begin(), heard.end(), [&](const engine::SoundCommand& s) {
            return s.clip == clip && s.loop && !s.stop && s.bus == bus && s.sourceId != 0;
        });
    }
    // Takes the first looping command for the clip and looks only from there on, so an earlier
    // stop with the same id does not count. A clip that never looped gives false.
    bool stopped(const std::string& clip) const {
        auto start = std::find_if(heard.begin(), heard.end(),
                                  [&](const engine::SoundCommand& s) { return s.clip == clip && s.loop; });
        return start != heard.end() && std::any_of(start, heard.end(), [&](const engine::SoundCommand& s) {
                   return s.stop && s.sourceId == start->sourceId;
               });
    }
    // Locations 1 to 3 have their own scenes and any other number loads Map_Navi. The player is
    // looked up only after the "canvass" press and two more frames.
    void enterMission(int location) {
        chooseLevel(location, 1);
        enterScene(location == 1   ? "Map_v1"
                   : location == 2 ? "Map_desert"
                   : location == 3 ? "Map_jungle"
                                   : "Map_Navi");
        step(2);
        ASSERT_TRUE(e().ui().pressByName("canvass"));
        step(2);
        ASSERT_NE(kit::PlayerController::of(e()), nullptr);
    }
};

TEST_F(SoundMixTest, TheMenuThemeGivesWayToTheBedOfTheMissionsPlace) {
    startGame();
    session = std::make_unique<app::GameSession>(e());
    enterScene("MainMenu");
    step(3);
    EXPECT_TRUE(started("menu_theme", engine::SoundBus::Music));
    enterMission(1);
    EXPECT_TRUE(stopped("menu_theme"));
    EXPECT_TRUE(started("ambience_city", engine::SoundBus::Ambience));
    EXPECT_EQ(kit::PlayerController::of(e())->footstepClip().name, "footstep_concrete");
}

TEST_F(SoundMixTest, EachPlaceHasItsBedAndItsGround) {
    struct Row {
        int location;
        const char *bed, *step;
    };
    for (Row r : {Row{2, "ambience_desert", "footstep_sand"}, Row{3, "ambience_jungle", "footstep_leaves"},
                  Row{4, "ambience_beach", "footstep_wet_sand"}}) {
        SCOPED_TRACE(r.bed);
        // Each row gets a fresh fixture, and the log is emptied so that one place's bed cannot
        // pass for the next one's.
        session.reset();
        SceneFixture::TearDown();
        SceneFixture::SetUp();
        heard.clear();
        startGame();
        session = std::make_unique<app::GameSession>(e());
        enterMission(r.location);
        EXPECT_TRUE(started(r.bed, engine::SoundBus::Ambience));
        EXPECT_EQ(kit::PlayerController::of(e())->footstepClip().name, r.step);
    }
}

TEST_F(SoundMixTest, SavedLevelsScaleTheOutputAndTheSoundToggleStillSilencesIt) {
    startGame();
    session = std::make_unique<app::GameSession>(e());
    step(2);
    EXPECT_FLOAT_EQ(out().masterVolume, 1) << "absent keys leave the settings' defaults";
    EXPECT_FLOAT_EQ(out().musicVolume, 0.8f);
    EXPECT_FLOAT_EQ(out().effectsVolume, 1);
    // Written while the session is running: the new levels must reach the output within two
    // frames, without a new session.
    prefs().setFloat(state::keys::volumeMaster, 0.5f);
    prefs().setFloat(state::keys::volumeMusic, 0.25f);
    prefs().setFloat(state::keys::volumeEffects, 0.8f);
    step(2);
    EXPECT_FLOAT_EQ(out().masterVolume, 0.5f);
    EXPECT_FLOAT_EQ(out().musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(out().effectsVolume, 0.8f);
    e().audio().setListenerVolume(0);
    step(1);
    EXPECT_FLOAT_EQ(out().masterVolume, 0) << "sound off wins over the master level";
}

TEST_F(SoundMixTest, GunfireDucksTheAmbienceAndTheHitsAndTheKillAreConfirmed) {
    startGame();
    session = std::make_unique<app::GameSession>(e());
    enterMission(1);
    step(70);  // the briefing ends
    EXPECT_FLOAT_EQ(out().ambienceLevel, 1);
    // The player's shots at the first enemy until it falls, as the scripted runs fight.
    engine::Handle<engine::Component> target;
    // Thirty seconds of frames, which would be 1800 at 1/60 s each. The loop below does not lower
    // it; it is handed to continueKill.
    int64_t framesLeft = static_cast<int64_t>(30 / kFrame);
    bool fighting = true;
    float lowest = 1;
    session->setDriver([&](engine::Engine& eng, int64_t) {
        std::string why;
        if (!target) target = app::beginKill(eng, why);
        // With no target this turns false and the loop ends after that frame.
        fighting = target && app::continueKill(eng, target, framesLeft);
        return true;
    });
    while (fighting && framesLeft > 0) {
        step();
        // Sampled every frame because the level may have recovered by the time the enemy falls.
        lowest = std::min(lowest, out().ambienceLevel);
    }
    // The driver holds references to this test's locals and would go on running in the 300 quiet
    // frames below.
    session->setDriver(nullptr);
    auto count = [&](const char* clip) {
        return std::count_if(heard.begin(), heard.end(),
                             [&](const engine::SoundCommand& s) { return s.clip == clip; });
    };
    ASSERT_GT(kit::PlayerController::of(e())->shotsFired(), 0);
    EXPECT_LT(lowest, 0.5f) << "ducked under the player's gunfire";
    EXPECT_GE(count("hit_confirm"), 1);
    EXPECT_EQ(count("kill_confirm"), 1);
    step(300);
    EXPECT_GT(out().ambienceLevel, 0.95f) << "back once the shooting stops";
}

}  // namespace
