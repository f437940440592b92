// The settings screen: every row saves its setting in the store at once, and the game applies it
// (volumes to the sound, the look to the controls, the field of view to the mission's camera, the
// quality to the frame's draw list, the size to the touch buttons).
#include "menu/settings_panel.h"

#include <gtest/gtest.h>

#include "app/session/game_session.h"
#include "platform/kit/control_mapper.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/third_person_camera.h"
#include "state/options.h"
#include "support/session_fixture.h"

namespace {

struct SettingsTest : SessionFixture {
    void TearDown() override {
        kit::setTouchButtonScale(1);
        SessionFixture::TearDown();
    }
    std::string valueOf(const char* name) { return object(name)->getComponent<engine::Text>()->text; }
};

TEST_F(SettingsTest, EveryRowIsSavedAndShown) {
    startGame();
    enterScene("MainMenu");
    frames(2);
    ASSERT_TRUE(e().ui().pressByName("setting"));
    frames();
    struct Press {
        const char* button;
        int times;
        const char* value;  // the row's text afterwards
        const char* key;
        float stored;
    };
    const Press presses[] = {
        {"master-", 3, "70%", "masterVolume", 0.7f},
        {"music+", 5, "100%", "musicVolume", 1},
        {"effects-", 20, "0%", "effectsVolume", 0},
        {"look+", 2, "150%", "lookSensitivity", 1.5f},
        {"invertLook", 1, "ON", "invertLook", 1},
        {"fov+", 3, "75\u00b0", "fieldOfView", 75},
        {"graphicsQuality", 1, "LOW", "graphicsQuality", 1},
        {"touch+", 1, "125%", "touchButtonSize", 1.25f},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        for (int i = 0; i < p.times; ++i) ASSERT_TRUE(e().ui().pressByName(p.button));
        std::string row = p.button;
        row.erase(row.find_last_not_of("+-") + 1);
        EXPECT_EQ(valueOf((row + " value").c_str()), p.value);
        float stored = prefs().hasKey(p.key) && (row == "invertLook" || row == "graphicsQuality")
                           ? float(prefs().getInt(p.key))
                           : prefs().getFloat(p.key, -1);
        EXPECT_NEAR(stored, p.stored, 1e-4f);
    }
    // A restart reads the same settings back.
    prefs().save();
    quitGame();
    startGame();
    state::Options o = state::Options::read(prefs());
    EXPECT_NEAR(o.masterVolume, 0.7f, 1e-4f);
    EXPECT_TRUE(o.invertLook);
    EXPECT_EQ(o.quality, state::Options::kQualityLow);
}

// The touch play settings, in their own box reached from the settings: the kit's own keys for the touch
// look, the touch aiming look and automatic fire, and the game's for the rest.
TEST_F(SettingsTest, TheTouchControlRowsAreSavedUnderTheirKeys) {
    startGame();
    enterScene("MainMenu");
    frames(2);
    ASSERT_TRUE(e().ui().pressByName("setting"));
    frames();
    ASSERT_TRUE(e().ui().pressByName("controls"));
    frames();
    ASSERT_TRUE(active("controls box"));
    ASSERT_FALSE(active("settings box"));
    struct Press {
        const char* row;
        const char* before;  // the value shown on a fresh store
        const char* button;
        int times;
        const char* after;
        const char* key;
        float stored;
    };
    const Press presses[] = {
        {"touchLook", "30", "touchLook+", 2, "40", "TouchS", 40},
        {"touchAim", "14", "touchAim-", 3, "8", "TouchAS", 8},
        {"aimHold", "TOGGLE", "aimHold", 1, "HOLD", "aimHold", 1},
        {"aimAssist", "ON", "aimAssist", 1, "OFF", "aimAssist", 0},
        {"autoShot", "OFF", "autoShot", 1, "ON", "AutoShot", 1},
        {"haptics", "ON", "haptics", 1, "OFF", "haptics", 0},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        const std::string value = std::string(p.row) + " value";
        EXPECT_EQ(valueOf(value.c_str()), p.before);
        for (int i = 0; i < p.times; ++i) ASSERT_TRUE(e().ui().pressByName(p.button));
        EXPECT_EQ(valueOf(value.c_str()), p.after);
        const bool isFloat = p.key == std::string("TouchS") || p.key == std::string("TouchAS");
        EXPECT_NEAR(isFloat ? prefs().getFloat(p.key, -1) : float(prefs().getInt(p.key, -1)), p.stored,
                    1e-4f);
    }
    ASSERT_TRUE(e().ui().pressByName("controlsBack"));
    frames();
    EXPECT_TRUE(active("settings box"));
    EXPECT_FALSE(active("controls box"));
}

TEST_F(SettingsTest, TheGameAppliesTheSettings) {
    startGame();
    session = std::make_unique<app::GameSession>(e());
    state::Options o;
    o.masterVolume = 0.5f;
    o.effectsVolume = 0.25f;
    o.musicVolume = 0.75f;
    o.lookSensitivity = 2;
    o.invertLook = true;
    o.fieldOfView = 80;
    o.touchButtonSize = 1.5f;
    o.write(prefs());
    chooseLevel(1, 1);
    enterScene("Map_v1");
    step();
    ASSERT_TRUE(e().ui().pressByName("canvass"));
    for (int i = 0; i < 30; ++i) step();
    ASSERT_TRUE(app::InputPolicy::playing(e()));

    EXPECT_NEAR(session->output().masterVolume, 0.5f, 1e-4f) << "the master volume scales the listener";
    // The mixer scales each sound by its bus's level.
    EXPECT_NEAR(session->output().effectsVolume, 0.25f, 1e-4f);
    EXPECT_NEAR(session->output().musicVolume, 0.75f, 1e-4f);

    EXPECT_NEAR(e().findObjectOfType<kit::ThirdPersonCamera>()->fov, 80, 1e-4f);

    // The same mouse move turns twice as far as designed, and with the look inverted it tilts the other way.
    auto turn = [&] {
        kit::PlayerController& p = *kit::PlayerController::of(e());
        float yaw = p.yawDegrees(), pitch = p.pitchDegrees();
        engine::FrameInput look;
        look.mouseDelta = {10, 10};
        look.pointerCaptured = true;
        step(look);
        return engine::Vec2{p.yawDegrees() - yaw, p.pitchDegrees() - pitch};
    };
    engine::Vec2 inverted = turn();
    o.invertLook = false;
    o.write(prefs());
    engine::Vec2 plain = turn();
    EXPECT_NEAR(std::fabs(plain.x), 10 * kit::tuning::kMouseDegreesPerPixel * 2, 1e-3f);
    EXPECT_NEAR(inverted.x, plain.x, 1e-3f);
    EXPECT_NEAR(inverted.y, -plain.y, 1e-3f);
    EXPECT_GT(std::fabs(plain.y), 0.1f);

    EXPECT_NEAR(kit::touchButtons().front().radius, 68 * 1.5f, 1e-3f);

    auto shadows = [&] {
        int n = 0;
        for (const engine::DrawItem& it : session->output().world) n += it.pass == engine::DrawPass::Shadow;
        return n;
    };
    ASSERT_GT(shadows(), 0);
    o.quality = state::Options::kQualityLow;
    o.write(prefs());
    step();
    EXPECT_EQ(shadows(), 0) << "low quality draws no ground shadows";
}

}  // namespace
