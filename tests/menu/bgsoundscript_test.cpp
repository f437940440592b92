// The sound-effects player: one live instance across scene loads, whose clips serve every cue.
#include "menu/bgsoundscript.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

// Checks that the first sound player built survives later scene loads and answers every cue with
// its own clips. Both scenes build a player through the helper, but with different clip names, so
// the play counts tell which copy answered. The second test sends a cue while no player exists.
void buildSoundScene(engine::Engine& e, const std::string& clickClip) {
    auto& o = e.createObject("sound");
    o.addComponent<engine::AudioSource>();
    auto& s = o.addComponent<Bgsoundscript>();
    s.impact = engine::AudioClip{clickClip};
    s.completedsound = engine::AudioClip{"completed-" + clickClip};
}

TEST(BgsoundscriptTest, FirstCopyStaysTheOnlyInstanceAcrossSceneLoads) {
    engine::Log::setEcho(false);
    engine::Engine e{1};
    EXPECT_EQ(Bgsoundscript::Instance(), nullptr);
    e.setBuildList({{"Splash", [](engine::Engine& x) { buildSoundScene(x, "click-first"); }},
                    {"MainMenu", [](engine::Engine& x) { buildSoundScene(x, "click-later"); }}});
    e.startScene(0);
    e.runFrame(1.0f / 60);
    Bgsoundscript* first = Bgsoundscript::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->audioSource);
    // Starting from scene 0, this order enters the other scene, returns to the first one and
    // leaves it again; each load builds one more player that has to give way.
    for (int scene : {1, 0, 1}) {
        SCOPED_TRACE(scene);
        e.loadScene(scene);
        e.runFrame(1.0f / 60);
        e.runFrame(1.0f / 60);
        EXPECT_EQ(Bgsoundscript::Instance(), first);
        EXPECT_EQ(e.findObjectsOfType<Bgsoundscript>(true).size(), 1u);
    }
    // The counts below are exact, so anything played during the loads is dropped first.
    e.audio().clearHistory();
    Bgsoundscript::click();
    Bgsoundscript::click();
    Bgsoundscript::with([](Bgsoundscript& s) { s.completedsoundplayed(); });
    EXPECT_EQ(e.audio().playCount("click-first"), 2) << "two cues in one frame both play";
    EXPECT_EQ(e.audio().playCount("completed-click-first"), 1);
    EXPECT_EQ(e.audio().playCount("click-later"), 0);
}

TEST(BgsoundscriptTest, CueWithoutInstanceIsIgnored) {
    engine::Engine e{1};
    Bgsoundscript::click();
    EXPECT_TRUE(e.audio().history().empty());
}

}  // namespace
