// The sound toggle: what its screen start applies for each stored setting, and the two presses.
#include "menu/soundsbtn.h"

#include <gtest/gtest.h>

#include <optional>

#include "menu/bgsoundscript.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "state/keys.h"

namespace keys = state::keys;

namespace {

// Puts a sound player with the "click" clip and two visible buttons in the scene. Only the buttons
// are wired to the toggle; the press test then counts the "click" plays.
struct SoundsBtnTest : ::testing::Test {
    engine::Engine engine{2};
    engine::GameObject* so = nullptr;
    engine::GameObject* sof = nullptr;

    void SetUp() override {
        engine::Log::setEcho(false);
        auto& player = engine.createObject("sound");
        player.addComponent<engine::AudioSource>();
        player.addComponent<Bgsoundscript>().impact = engine::AudioClip{"click"};
        so = &engine.createObject("so");
        sof = &engine.createObject("sof");
    }
    // Called by the test rather than by SetUp, so a setting can be stored before the toggle's
    // first frame reads it.
    soundsbtn& addToggle() {
        auto& t = engine.createObject("toggle").addComponent<soundsbtn>();
        t.so = so;
        t.sof = sof;
        return t;
    }
    void frame() { engine.runFrame(1.0f / 60); }
};

TEST(SoundsBtnStartTest, ScreenStartAppliesTheStoredSetting) {
    engine::Log::setEcho(false);
    struct Case {
        std::optional<int> stored;
        bool soShown, sofShown;
        float volume;
        // What the setting holds after the first frame: a missing value is filled in with 10, a
        // stored one is kept, even 33.
        std::optional<int> after;
    };
    // Both buttons start visible and the volume at 0.5, so "nothing changed" can be seen.
    const Case cases[] = {{std::nullopt, true, false, 1.0f, 10},
                          {10, true, false, 1.0f, 10},
                          {20, false, true, 0.0f, 20},
                          {33, true, true, 0.5f, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        // A fresh engine for each row, because a row can hide buttons and change the volume that
        // the next row expects untouched.
        engine::Engine e{2};
        auto& onButton = e.createObject("so");
        auto& offButton = e.createObject("sof");
        auto& t = e.createObject("toggle").addComponent<soundsbtn>();
        t.so = &onButton;
        t.sof = &offButton;
        if (c.stored) e.prefs().setInt(keys::soundd, *c.stored);
        e.audio().setListenerVolume(0.5f);
        e.runFrame(1.0f / 60);
        EXPECT_EQ(onButton.activeSelf(), c.soShown);
        EXPECT_EQ(offButton.activeSelf(), c.sofShown);
        EXPECT_FLOAT_EQ(e.audio().listenerVolume(), c.volume);
        EXPECT_EQ(e.prefs().getInt(keys::soundd), c.after);
    }
}

TEST_F(SoundsBtnTest, PressesSwitchVolumeAndStoreAValidValue) {
    // 33 matches neither setting, so the first frame leaves both buttons visible and the first
    // press has to set every piece of state itself.
    engine.prefs().setInt(keys::soundd, 33);
    soundsbtn& t = addToggle();
    frame();
    // soundon() ends in the same state as a stored 20: `so` hidden, `sof` shown, volume 0.
    // soudoff() mirrors it and ends as with 10.
    t.soundon();
    EXPECT_FALSE(so->activeSelf());
    EXPECT_TRUE(sof->activeSelf());
    EXPECT_FLOAT_EQ(engine.audio().listenerVolume(), 0.0f);
    EXPECT_EQ(engine.prefs().getInt(keys::soundd), 20);
    t.soudoff();
    EXPECT_TRUE(so->activeSelf());
    EXPECT_FALSE(sof->activeSelf());
    EXPECT_FLOAT_EQ(engine.audio().listenerVolume(), 1.0f);
    EXPECT_EQ(engine.prefs().getInt(keys::soundd), 10);
    // One click for each press, the muting one included.
    EXPECT_EQ(engine.audio().playCount("click"), 2);
}

}  // namespace
