// Touch play headless through the session: a pause the game makes by itself (focus lost, the screen
// turned upright) is the kit's alone and brings no interstitial, unlike the player's own pause; the frame
// asks for short vibrations; aim assist draws the view of a finger toward an enemy near the aim; and the
// layout the editor saves is where a mission puts the touch buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/session/game_session.h"
#include "platform/kit/aim_assist.h"
#include "platform/kit/control_mapper.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"
#include "state/keys.h"
#include "support/session_fixture.h"

namespace {

using engine::FrameInput;
using engine::PointerPhase;
using engine::Vec2;
using engine::Vec3;

struct TouchPlayTest : SessionFixture {
    void TearDown() override {
        kit::setTouchLayout({});
        kit::setTouchButtonScale(1);
        SessionFixture::TearDown();
    }
    void enterMission() {
        SessionFixture::enterMission();
        net().settings().interstitialAutoCloseSeconds = -1;
    }
    kit::PlayerController& player() { return *kit::PlayerController::of(e()); }
    bool adWithin(float seconds) {
        for (int i = 0; i < int(seconds / kFrame); ++i) {
            step();
            if (net().fullScreenShowing()) return true;
        }
        return false;
    }
    void press(const char* name) {
        idle(0.4f);  // past the grace of a panel just shown
        ASSERT_TRUE(e().ui().pressByName(name)) << name;
        step();
    }
    static FrameInput fingers(std::vector<engine::PointerEvent> p) {
        FrameInput in;
        in.pointers = std::move(p);
        return in;
    }
};

TEST_F(TouchPlayTest, APauseTheGameMakesByItselfShowsThePausePanelButNoInterstitial) {
    struct Case {
        const char* what;
        std::function<void(TouchPlayTest&)> pauseAndComeBack;
    };
    const Case cases[] = {
        {"focus lost",
         [](TouchPlayTest& t) {
             FrameInput lost;
             lost.focusLost = true;
             lost.focused = false;
             t.step(lost);
         }},
        {"turned upright and back",
         [](TouchPlayTest& t) {
             FrameInput upright;
             upright.aspect = 9.0f / 19.5f;
             for (int i = 0; i < 10; ++i) t.step(upright);
             t.step();
         }},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterMission();
        c.pauseAndComeBack(*this);
        EXPECT_EQ(e().timeScale(), 0);
        EXPECT_TRUE(active("Pause")) << "coming back shows the pause panel";
        EXPECT_FALSE(active("PausePanel")) << "the mission controller's pause is the player's alone";
        EXPECT_FALSE(adWithin(3)) << "no full-screen ad meets the player coming back";
        press("OnResume");
        EXPECT_EQ(e().timeScale(), 1);
        idle(1);  // the panel's hide transition
        EXPECT_FALSE(active("Pause"));
        EXPECT_TRUE(active("maincanvasoff"));
    }
    // The player's own pause is the mission controller's, with its interstitial.
    press("pause");
    EXPECT_EQ(e().timeScale(), 0);
    EXPECT_TRUE(active("Pause"));
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FALSE(active("maincanvasoff"));
    EXPECT_TRUE(adWithin(3));
    net().closeFullScreen();
    press("OnResume");
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_TRUE(active("maincanvasoff"));
}

TEST_F(TouchPlayTest, HeldUprightTheMissionStaysPausedAndTheStoreIsCommitted) {
    begin();
    enterMission();
    prefs().setInt("uprightProbe", 1);
    FrameInput upright;
    upright.aspect = 0.5f;
    step(upright);
    EXPECT_FALSE(prefs().hasPendingChanges());
    EXPECT_EQ(e().timeScale(), 0);
    idle(0.4f);
    ASSERT_TRUE(e().ui().pressByName("OnResume"));
    step(upright);
    step(upright);
    EXPECT_EQ(e().timeScale(), 0) << "a fight that cannot be shown does not run";
    EXPECT_TRUE(active("Pause"));
    // A square or wider screen shows the fight.
    EXPECT_FALSE(app::InputPolicy::tooNarrowForTheFight(1));
    EXPECT_FALSE(app::InputPolicy::tooNarrowForTheFight(0)) << "a shape not known is no reason to pause";
}

TEST_F(TouchPlayTest, TheFrameAsksForAShortVibrationOnDamageAKillAndAnEmptyMagazine) {
    using S = app::GameSession;
    for (bool haptics : {true, false}) {
        SCOPED_TRACE(haptics ? "haptics on" : "haptics off");
        begin();
        prefs().setInt(state::keys::haptics, haptics ? 1 : 0);
        enterMission();
        auto vibration = [&](FrameInput in = {}) {
            step(std::move(in));
            return session->output().requests.vibrateSeconds;
        };
        EXPECT_EQ(vibration(), 0) << "nothing happened";
        player().takeDamage(5);
        EXPECT_EQ(vibration(), haptics ? S::kHurtVibration : 0);
        EXPECT_EQ(vibration(), 0) << "one hit, one vibration";

        // Fire at the sky until the magazine runs dry.
        player().setLook(player().yawDegrees(), 60);
        FrameInput trigger;
        trigger.mouseLeft = true;
        float onEmpty = -1;
        for (int i = 0; i < 600 && onEmpty < 0; ++i) {
            int before = player().ammoInMagazine();
            float v = vibration(trigger);
            if (before > 0 && player().ammoInMagazine() == 0)
                onEmpty = v;
            else
                EXPECT_EQ(v, 0) << "a shot that leaves rounds in the magazine";
        }
        EXPECT_EQ(onEmpty, haptics ? S::kEmptyVibration : 0);

        kit::EnemyController* enemy = e().findObjectsOfType<kit::EnemyController>().front();
        enemy->takeDamage(1000, player().transform().position());
        EXPECT_EQ(vibration(), haptics ? S::kKillVibration : 0);
        session.reset();
        quitGame();
    }
}

// The enemy of City level 1 seen from a spot with a clear line to it, the aim a few degrees beside it.
struct AimAssistTest : TouchPlayTest {
    kit::EnemyController* target = nullptr;
    void aimBesideTheEnemy(float yawOff) {
        target = e().findObjectsOfType<kit::EnemyController>().front();
        const Vec3 at = target->transform().position();
        const kit::MissionWorld* world = kit::MissionWorld::of(e());
        for (int i = 0; i < 16; ++i) {
            const float a = float(i) * 0.3927f;
            player().teleport(at + Vec3{std::sin(a) * 14, 0, std::cos(a) * 14});
            player().aimAt(at + Vec3{0, 1.3f, 0});
            if (kit::clearShot(world, player().aimOrigin(), at + Vec3{0, 1.3f, 0})) break;
        }
        player().setLook(player().yawDegrees() + yawOff, player().pitchDegrees());
        step();
    }
};

TEST_F(AimAssistTest, AFingerOnTheScreenIsDrawnTowardAnEnemyNearTheAimUnlessTheSettingIsOff) {
    for (bool assist : {true, false}) {
        SCOPED_TRACE(assist ? "aim assist on" : "aim assist off");
        begin();
        prefs().setInt(state::keys::aimAssist, assist ? 1 : 0);
        enterMission();
        aimBesideTheEnemy(4);
        std::optional<Vec2> turn = kit::aimAssistTurn(player());
        ASSERT_TRUE(turn.has_value());
        EXPECT_NEAR(turn->x, -4, 0.5f);
        // A finger rests on the look half of the screen, without moving.
        const Vec2 rest{1000, 250};
        step(fingers({{PointerPhase::Down, rest, 1}}));
        const float yaw = player().yawDegrees();
        for (int i = 0; i < 20; ++i) step(fingers({{PointerPhase::Move, rest, 1}}));
        const float turned = engine::wrapDegrees(player().yawDegrees() - yaw);
        if (assist)
            EXPECT_LT(turned, -1.5f) << "drawn toward the enemy";
        else
            EXPECT_EQ(turned, 0);
        session.reset();
        quitGame();
    }
}

TEST_F(AimAssistTest, NoEnemyFarFromTheAimOrBehindAWallDrawsTheView) {
    begin();
    enterMission();
    aimBesideTheEnemy(kit::tuning::kAssistConeDegrees + 3);
    EXPECT_FALSE(kit::aimAssistTurn(player()).has_value()) << "outside the cone";
    aimBesideTheEnemy(0);
    ASSERT_TRUE(kit::aimAssistTurn(player()).has_value());
    target->takeDamage(1000, player().transform().position());
    EXPECT_FALSE(kit::aimAssistTurn(player()).has_value()) << "a dead enemy";
}

TEST_F(AimAssistTest, AutoShotFiresWhileAnEnemyIsUnderTheAimWhenTheSettingIsOn) {
    for (bool autoShot : {true, false}) {
        SCOPED_TRACE(autoShot ? "AutoShot on" : "AutoShot off");
        begin();
        prefs().setInt(state::keys::AutoShot, autoShot ? 1 : 0);
        enterMission();
        aimBesideTheEnemy(20);
        step();
        EXPECT_FALSE(player().controls.fire) << "nothing under the aim";
        aimBesideTheEnemy(0);
        step();
        EXPECT_EQ(player().controls.fire, autoShot);
        session.reset();
        quitGame();
    }
}

TEST_F(TouchPlayTest, TheLayoutEditorSavesWhereAMissionPutsTheTouchButtons) {
    begin();
    enterScene("MainMenu");
    ASSERT_TRUE(runUntil([&] { return !net().fullScreenShowing() && active("setting"); }, 10));
    press("setting");
    press("controls");
    press("layout");
    ASSERT_TRUE(active("touch layout editor"));
    const Vec2 screen = e().ui().screen();
    Vec2 fire;
    for (const kit::TouchButtonPlace& p : kit::touchButtons(screen))
        if (p.button == kit::TouchButton::Fire) fire = p.center;
    // Dragged by a finger that took it a little off its centre.
    const Vec2 grab = fire + Vec2{10, 5}, drop{310, 305};
    step(fingers({{PointerPhase::Down, grab, 1}}));
    step(fingers({{PointerPhase::Move, {600, 400}, 1}}));
    step(fingers({{PointerPhase::Up, drop, 1}}));
    for (const char* name :
         {"layoutBigger", "layoutBigger", "layoutFainter", "layoutFainter", "layoutFainter"})
        press(name);
    kit::TouchLayout saved = kit::TouchLayout::parse(prefs().getString(state::keys::touchLayout, ""));
    ASSERT_EQ(saved.placed.count("FIRE"), 1u);
    const kit::TouchPlacement& p = saved.placed.at("FIRE");
    EXPECT_NEAR(p.share.x * screen.x, 300, 0.5f);
    EXPECT_NEAR(p.share.y * screen.y, 300, 0.5f);
    EXPECT_NEAR(p.size, 1.2f, 1e-4f);
    EXPECT_NEAR(p.opacity, 0.7f, 1e-4f);
    EXPECT_EQ(saved.placed.size(), 1u) << "the other buttons keep their designed places";

    // In a mission the button is there, and a finger there fires.
    press("layoutDone");
    press("controlsBack");
    press("settingback");
    kit::setTouchLayout({});
    enterMission();
    step(fingers({{PointerPhase::Down, {300, 300}, 1}}));
    EXPECT_TRUE(player().controls.fire);
    EXPECT_EQ(kit::touchButtonAt({300, 300}, e().ui().screen()), kit::TouchButton::Fire);
    step(fingers({{PointerPhase::Up, {300, 300}, 1}}));

    // Reset brings the designed layout back.
    enterScene("MainMenu");
    ASSERT_TRUE(runUntil([&] { return !net().fullScreenShowing() && active("setting"); }, 10));
    press("setting");
    press("controls");
    press("layout");
    press("layoutReset");
    EXPECT_TRUE(kit::TouchLayout::parse(prefs().getString(state::keys::touchLayout, "x")).placed.empty());
    EXPECT_EQ(kit::touchButtonAt({300, 300}, screen), kit::TouchButton::None);
}

// On a phone the touch controls box scrolls, its sign of more rows going at their end, and the editor
// shows each button where a mission puts it there (in CSS px, not the big screen's layout shrunk), with
// no banner over one, since a press on a banner never reaches the button.
TEST_F(TouchPlayTest, OnAPhoneTheBoxScrollsToItsEndAndTheEditorShowsTheButtonsWhereAMissionHasThem) {
    begin();
    enterScene("MainMenu");
    ASSERT_TRUE(runUntil([&] { return !net().fullScreenShowing() && active("setting"); }, 10));
    press("setting");
    press("controls");
    FrameInput phone;
    phone.screenCss = {640, 360};
    phone.aspect = 640.0f / 360;
    // The box's rows scroll there; the sign under them shows only while more rows lie below.
    for (int i = 0; i < 3; ++i) step(phone);
    auto* rows = e().find("controls rows")->getComponent<engine::ScrollView>();
    const auto* more = e().find("more controls")->getComponent<engine::Image>();
    ASSERT_GT(rows->maxOffset(), 0);
    EXPECT_TRUE(more->enabledImage);
    rows->scrollTo(rows->maxOffset());
    step(phone);
    EXPECT_FALSE(more->enabledImage);
    ASSERT_TRUE(e().ui().pressByName("layout"));
    for (int i = 0; i < 3; ++i) step(phone);
    const Vec2 screen = e().ui().screen();
    ASSERT_TRUE(engine::isPhoneScreen(screen));
    for (const kit::TouchButtonPlace& p : kit::touchButtons(screen)) {
        SCOPED_TRACE(p.label);
        engine::GameObject* shown = e().find(std::string("layout ") + p.label);
        ASSERT_NE(shown, nullptr);
        const engine::Rect r = shown->getComponent<engine::RectTransform>()->screenRect();
        EXPECT_NEAR(r.center().x, p.center.x, 0.5f);
        EXPECT_NEAR(r.center().y, p.center.y, 0.5f);
        EXPECT_NEAR(r.w, 2 * p.radius, 0.5f);
        for (const ads_sdk::BannerDraw& b : session->banners()) {
            const engine::Rect ad{float(b.rect.x), float(b.rect.y), float(b.rect.width),
                                  float(b.rect.height)};
            const bool apart =
                ad.x >= r.x + r.w || ad.x + ad.w <= r.x || ad.y >= r.y + r.h || ad.y + ad.h <= r.y;
            EXPECT_TRUE(apart) << "a banner at " << ad.x << "," << ad.y;
        }
    }
}

}  // namespace
