// The input step, headless: focus loss pauses and commits, a closable full-screen ad takes every input
// and closes on its control, Escape, B or Back, menus follow keys and the pad, and a press on the world
// belongs to the controls, not to a button.
#include <gtest/gtest.h>

#include <functional>

#include "ads/ads_manager.h"
#include "app/session/full_screen_ad_layout.h"
#include "app/session/game_session.h"
#include "platform/ads_sdk/interstitial_ad.h"
#include "platform/kit/player_controller.h"
#include "support/scene_fixture.h"

namespace {

struct InputPolicyTest : SceneFixture {
    std::unique_ptr<app::GameSession> session;

    void begin() {
        startGame();
        session = std::make_unique<app::GameSession>(e());
        seconds(1);
    }
    // The home screen, once its launch interstitial has closed by itself and the screen takes presses.
    void enterMenu() {
        enterScene("MainMenu");
        ASSERT_TRUE(runUntil(
            [&] {
                engine::Button* play = e().ui().findButton("play", true);
                return !net().fullScreenShowing() && play && !engine::UiSystem::inGrace(play->gameObject());
            },
            10));
    }
    void TearDown() override {
        session.reset();
        SceneFixture::TearDown();
    }
    static engine::FrameInput input() {
        engine::FrameInput in;
        in.realDeltaSeconds = kFrame;
        return in;
    }
    void step(engine::FrameInput in) { session->run(std::move(in)); }
    void step() { step(input()); }
    // A mission of City level 1 with its briefing skipped.
    void enterMission() {
        chooseLevel(1, 1);
        enterScene("Map_v1");
        frames();
        ASSERT_TRUE(e().ui().pressByName("canvass"));
        frames(2);
        ASSERT_NE(kit::PlayerController::of(e()), nullptr);
        ASSERT_TRUE(app::InputPolicy::playing(e()));
    }
    // A closable interstitial up on the full screen, as a player at the window sees it.
    void showInterstitial() {
        net().settings().interstitialAutoCloseSeconds = -1;
        ads_sdk::InterstitialAd* ad = AdsManager::Instance()->interstitial.get();
        ASSERT_TRUE(ad && ad->IsLoaded());
        ad->Show();
        ASSERT_TRUE(net().fullScreenShowing());
    }
};

TEST_F(InputPolicyTest, FocusLossPausesTheMissionAndCommitsTheStoreBeforeTheFrame) {
    begin();
    enterMission();
    prefs().setInt("focusProbe", 7);
    ASSERT_TRUE(prefs().hasPendingChanges());
    engine::FrameInput in = input();
    in.focusLost = true;
    in.focused = false;
    // The input step alone, before the frame's own commit at its end.
    app::InputPolicy policy;
    policy.apply(e(), in);
    EXPECT_FALSE(prefs().hasPendingChanges());
    EXPECT_EQ(e().timeScale(), 0);
    step(in);
    EXPECT_TRUE(session->output().requests.silent);
    EXPECT_FALSE(session->output().requests.capturePointer);
}

TEST_F(InputPolicyTest, AClosableFullScreenAdTakesEveryInputAndClosesOnItsControls) {
    struct Case {
        const char* what;
        void (*press)(engine::FrameInput&);
    };
    const Case cases[] = {
        {"Escape", [](engine::FrameInput& in) { in.keysPressed.insert("Escape"); }},
        {"pad B", [](engine::FrameInput& in) { in.gamepadPressed.insert("B"); }},
        {"pad Back", [](engine::FrameInput& in) { in.gamepadPressed.insert("Back"); }},
        {"its close control",
         [](engine::FrameInput& in) {
             engine::Vec2 at = app::fullScreenAdCloseRect({1280, 720}).center();
             in.pointers.push_back({engine::PointerPhase::Down, at, 0});
             in.pointers.push_back({engine::PointerPhase::Up, at, 0});
         }},
    };
    begin();
    enterMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showInterstitial();
        // What would press the home screen's PLAY button, move the focus or press it goes nowhere.
        engine::Button* play = e().ui().findButton("play", true);
        ASSERT_NE(play, nullptr);
        int playPresses = 0;
        play->addListener([&] { ++playPresses; });
        engine::Vec2 onPlay = play->gameObject().getComponent<engine::RectTransform>()->screenRect().center();
        engine::FrameInput beneath = input();
        beneath.pointers.push_back({engine::PointerPhase::Down, onPlay, 0});
        beneath.pointers.push_back({engine::PointerPhase::Up, onPlay, 0});
        beneath.keysPressed = {"Return", "Down"};
        beneath.gamepadPressed = {"A"};
        step(beneath);
        EXPECT_TRUE(net().fullScreenShowing());
        EXPECT_EQ(playPresses, 0);
        EXPECT_EQ(e().ui().visibleFocus(), nullptr);
        engine::FrameInput close = input();
        c.press(close);
        step(close);
        EXPECT_FALSE(net().fullScreenShowing());
        EXPECT_EQ(playPresses, 0) << "the closing press reached the menu";
        EXPECT_EQ(e().ui().visibleFocus(), nullptr);
        seconds(3);  // the next interstitial loads
        play->onClick.pop_back();
    }
}

// The frame in which the ad closes carries no tap on to the menu: not the closing tap, were a button
// under the close control, nor another finger's tap on PLAY at that moment.
TEST_F(InputPolicyTest, TheFrameThatClosesAFullScreenAdPassesNoTapToTheMenuBeneath) {
    const engine::Rect close = app::fullScreenAdCloseRect({1280, 720});
    auto tap = [](engine::FrameInput& in, engine::Vec2 at, int pointer) {
        in.pointers.push_back({engine::PointerPhase::Down, at, pointer});
        in.pointers.push_back({engine::PointerPhase::Up, at, pointer});
    };
    struct Case {
        const char* what;
        std::function<void(engine::FrameInput&, engine::Vec2 onPlay)> input;
    };
    const Case cases[] = {
        {"the mouse on the close control",
         [&](engine::FrameInput& in, engine::Vec2) { tap(in, close.center(), 0); }},
        {"a finger on the close control, another on PLAY",
         [&](engine::FrameInput& in, engine::Vec2 onPlay) {
             tap(in, close.center(), 1);
             tap(in, onPlay, 2);
         }},
        {"Escape while a finger taps PLAY",
         [&](engine::FrameInput& in, engine::Vec2 onPlay) {
             in.keysPressed.insert("Escape");
             tap(in, onPlay, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        enterMenu();
        engine::Button* play = e().ui().findButton("play", true);
        ASSERT_NE(play, nullptr);
        // A button of the home screen's canvas under the close control.
        engine::GameObject* canvas = &play->gameObject();
        while (engine::Transform* up = canvas->transform().parent()) canvas = &up->gameObject();
        engine::GameObject& under = e().createObject("under the close control", canvas);
        engine::RectTransform::at(under, {0, 0}, {close.x, close.y}, {close.w, close.h});
        under.addComponent<engine::Button>();
        int presses = 0;
        for (engine::Button* b : {play, under.getComponent<engine::Button>()})
            b->addListener([&] { ++presses; });
        frames();
        ASSERT_EQ(e().ui().hitTest(close.center()), &under);

        showInterstitial();
        engine::FrameInput in = input();
        c.input(in, play->gameObject().getComponent<engine::RectTransform>()->screenRect().center());
        step(in);
        EXPECT_FALSE(net().fullScreenShowing());
        EXPECT_EQ(presses, 0) << "a tap of the closing frame reached the menu";
        session.reset();
        quitGame();
    }
}

// Each arrow and each way of the D-pad moves the focus to a button lying that way on the screen, and
// leaves it where it is when there is none that way.
TEST_F(InputPolicyTest, ArrowsAndTheDPadMoveTheMenuFocusTheWayTheyPoint) {
    struct Way {
        const char* key;
        const char* pad;
        engine::Vec2 dir;
    };
    const Way ways[] = {{"Right", "DpadRight", {1, 0}},
                        {"Down", "DpadDown", {0, 1}},
                        {"Left", "DpadLeft", {-1, 0}},
                        {"Up", "DpadUp", {0, -1}}};
    auto centre = [](const engine::Button* b) {
        return b->gameObject().getComponent<engine::RectTransform>()->screenRect().center();
    };
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "D-pad" : "arrows");
        begin();
        enterMenu();
        engine::FrameInput show = input();
        (pad ? show.gamepadPressed : show.keysPressed).insert(pad ? "DpadDown" : "Down");
        step(show);
        ASSERT_NE(e().ui().visibleFocus(), nullptr) << "the first press shows the focus";
        int moves = 0;
        // Round the home screen: three presses each way, right, down, left and up.
        for (const Way& w : ways) {
            for (int i = 0; i < 3; ++i) {
                const engine::Button* from = e().ui().visibleFocus();
                ASSERT_NE(from, nullptr);
                bool anyThatWay = false;
                for (engine::Button* b : e().ui().pressableButtons()) {
                    engine::Vec2 d = centre(b) - centre(from);
                    anyThatWay |= b != from && d.x * w.dir.x + d.y * w.dir.y > 1;
                }
                engine::FrameInput in = input();
                (pad ? in.gamepadPressed : in.keysPressed).insert(pad ? w.pad : w.key);
                step(in);
                const engine::Button* to = e().ui().visibleFocus();
                ASSERT_NE(to, nullptr);
                const std::string what = std::string(w.key) + " from " + from->gameObject().name() + " to " +
                                         to->gameObject().name();
                if (!anyThatWay) {
                    EXPECT_EQ(to, from) << what;
                    continue;
                }
                ++moves;
                engine::Vec2 d = centre(to) - centre(from);
                EXPECT_GT(d.x * w.dir.x + d.y * w.dir.y, 1) << what << " goes the wrong way";
            }
        }
        EXPECT_GE(moves, 8) << "the focus hardly moved round the home screen";
        session.reset();
        quitGame();
        resetProcessState();
    }
}

TEST_F(InputPolicyTest, KeysAndThePadMoveAndPressTheMenuFocus) {
    struct Case {
        const char* what;
        const char* move;
        const char* press;
        bool pad;
    };
    const Case cases[] = {{"arrows and Enter", "Down", "Return", false},
                          {"Tab and Enter", "Tab", "Return", false},
                          {"D-pad and A", "DpadDown", "A", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        enterMenu();
        ASSERT_EQ(e().ui().visibleFocus(), nullptr);
        engine::FrameInput move = input();
        (c.pad ? move.gamepadPressed : move.keysPressed).insert(c.move);
        step(move);
        const engine::Button* focus = e().ui().visibleFocus();
        ASSERT_NE(focus, nullptr);
        bool clicked = false;
        const_cast<engine::Button*>(focus)->addListener([&] { clicked = true; });
        engine::FrameInput press = input();
        (c.pad ? press.gamepadPressed : press.keysPressed).insert(c.press);
        step(press);
        EXPECT_TRUE(clicked);
        quitGame();
        session.reset();
        resetProcessState();
    }
}

// The click that takes the mouse is no shot: the rounds stay until a click of the held mouse fires.
TEST_F(InputPolicyTest, APressOnTheWorldTakesThePointerWithoutFiringOrPressingAButton) {
    begin();
    enterMission();
    kit::PlayerController* pc = kit::PlayerController::of(e());
    int clicks = 0;
    for (engine::Button* b : e().ui().pressableButtons()) b->addListener([&] { ++clicks; });
    const int rounds = pc->ammoInMagazine();
    engine::Vec2 world{640, 300};
    ASSERT_EQ(e().ui().hitTest(world), nullptr);
    engine::FrameInput down = input();
    down.pointers.push_back({engine::PointerPhase::Down, world, 0});
    down.mouseLeft = true;
    down.hasMouse = true;
    step(down);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(session->output().requests.capturePointer);
    // Held on while the front end takes the mouse: still no shot.
    engine::FrameInput held = input();
    held.mouseLeft = held.hasMouse = held.pointerCaptured = true;
    for (int i = 0; i < 8; ++i) step(held);
    EXPECT_EQ(pc->ammoInMagazine(), rounds) << "the click that took the mouse fired";
    EXPECT_EQ(pc->shotsFired(), 0);

    engine::FrameInput up = input();
    up.hasMouse = up.pointerCaptured = true;
    step(up);
    step(held);
    EXPECT_TRUE(pc->controls.fire) << "a click of the held mouse fires";
    EXPECT_EQ(pc->ammoInMagazine(), rounds - 1);

    // Play that stops lets the pointer go.
    pc->controls = {};
    e().setTimeScale(0);
    step();
    EXPECT_FALSE(session->output().requests.capturePointer);
}

// A full-screen ad suspends the game: the mouse that goes to its close control, and the click on it,
// leave the view where it was, and the ad lets the mouse go.
TEST_F(InputPolicyTest, TheMouseMovedOverAFullScreenAdNeverTurnsTheView) {
    begin();
    enterMission();
    kit::PlayerController* pc = kit::PlayerController::of(e());
    engine::FrameInput take = input();
    take.pointers.push_back({engine::PointerPhase::Down, {640, 300}, 0});
    take.pointers.push_back({engine::PointerPhase::Up, {640, 300}, 0});
    take.hasMouse = true;
    step(take);
    ASSERT_TRUE(session->output().requests.capturePointer);
    showInterstitial();
    const float yaw = pc->yawDegrees(), pitch = pc->pitchDegrees();
    const engine::Vec2 close = app::fullScreenAdCloseRect({1280, 720}).center();
    engine::FrameInput move = input();
    move.hasMouse = true;
    move.mouseDelta = {180, -60};
    move.hover = close;
    move.gamepadAxes[static_cast<int>(engine::GamepadAxis::RightX)] = 1;
    for (int i = 0; i < 10; ++i) step(move);
    EXPECT_FALSE(session->output().requests.capturePointer) << "the ad keeps the mouse taken";
    engine::FrameInput click = move;
    click.pointers.push_back({engine::PointerPhase::Down, close, 0});
    click.pointers.push_back({engine::PointerPhase::Up, close, 0});
    step(click);
    ASSERT_FALSE(net().fullScreenShowing());
    step();
    EXPECT_FLOAT_EQ(pc->yawDegrees(), yaw) << "the view turned behind the ad";
    EXPECT_FLOAT_EQ(pc->pitchDegrees(), pitch);
}

}  // namespace
