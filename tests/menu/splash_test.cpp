// The two splash variants: when each reaches the main menu, also with time frozen.
#include <gtest/gtest.h>

#include "menu/splash_scene.h"
#include "menu/testsplash.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

// Starts a two-scene build at the splash under test. The time scale is set before the scene
// starts, so the splash meets it from its first frame.
template <class Splash>
struct SplashRun {
    engine::Engine e{1};
    explicit SplashRun(float timeScale) {
        engine::Log::setEcho(false);
        e.setBuildList(
            {{"Splash", [](engine::Engine& x) { x.createObject("splash").addComponent<Splash>(); }},
             {"MainMenu", [](engine::Engine& x) { x.createObject("menu"); }}});
        e.setTimeScale(timeScale);
        e.startScene(0);
    }
    // Runs frames of 1/60 s until `seconds` of real time have passed.
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame instead of cutting off: 3.9 s gives 234 frames,
        // 0.2 s gives 12.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) e.runFrame(1.0f / 60);
    }
};

TEST(SplashTest, SplashSceneLoadsTheMenuAfterFourSecondsOfGameTime) {
    SplashRun<splashScene> s(1);
    s.run(3.9f);
    EXPECT_EQ(s.e.activeSceneName(), "Splash");
    s.run(0.2f);
    EXPECT_EQ(s.e.activeSceneName(), "MainMenu");

    SplashRun<splashScene> frozen(0);
    // 1200 frames pass, but at scale 0 no game time does, so the four seconds do not run out.
    frozen.run(20);
    EXPECT_EQ(frozen.e.activeSceneName(), "Splash");
}

TEST(SplashTest, TestsplashUnfreezesTimeAndLoadsTheMenuAfterFiveSeconds) {
    SplashRun<testsplash> s(0);
    // The two runs end at 4.9 s and 5.1 s, one on each side of the load.
    s.run(4.9f);
    EXPECT_EQ(s.e.activeSceneName(), "Splash");
    EXPECT_EQ(s.e.timeScale(), 1.0f);
    s.run(0.2f);
    EXPECT_EQ(s.e.activeSceneName(), "MainMenu");
}

}  // namespace
