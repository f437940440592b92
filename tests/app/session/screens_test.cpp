// Screens that behave, headless through the session's input step: an open pop-up takes every press
// aimed at what lies beneath it and dims it, and a panel that has just opened ignores presses for its
// grace time, so that a press meant for the screen before never lands on it.
#include <gtest/gtest.h>

#include "app/session/game_session.h"
#include "mission/skip_offer.h"
#include "platform/kit/player_controller.h"
#include "state/skipped_level.h"
#include "support/session_fixture.h"

namespace {

struct ScreensTest : SessionFixture {
    // A click of the mouse at a point: down in one frame, up in the next.
    void click(engine::Vec2 at) {
        engine::FrameInput down;
        down.pointers.push_back({engine::PointerPhase::Down, at, 0});
        step(down);
        engine::FrameInput up;
        up.pointers.push_back({engine::PointerPhase::Up, at, 0});
        step(up);
    }
    // The shown object of that name (several screens carry a pop-up of the same name).
    engine::GameObject* shown(const char* name) {
        for (const auto& o : e().objects())
            if (!o->isDestroyed() && o->name() == name && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    engine::Vec2 centreOf(const char* name) {
        engine::GameObject* o = shown(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<engine::RectTransform>()->screenRect().center() : engine::Vec2{};
    }
    // The home screen with its launch interstitial closed and past its grace.
    void enterHome() {
        enterScene("MainMenu");
        ASSERT_TRUE(runUntil([&] { return !net().fullScreenShowing() && active("play"); }, 10));
        idle(0.5f);
    }
    int clicksOn(const char* name) {
        engine::GameObject* o = shown(name);
        engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
        EXPECT_NE(b, nullptr) << name;
        int* count = &counts.emplace_back(0);
        if (b) b->addListener([count] { ++*count; });
        return int(counts.size()) - 1;
    }
    std::deque<int> counts;
    // Some text of the last frame's screens (`Text`) or of what the session lays over them (`Label`: the
    // notice) reads exactly that.
    bool reads(const std::string& words, engine::UiShape shape = engine::UiShape::Text) {
        for (const engine::UiItem& it : session->output().ui)
            if (it.shape == shape && it.text == words) return true;
        return false;
    }
    // A full-screen see-through rectangle in the last frame's 2D list: the dim behind a pop-up.
    bool dimmed() {
        for (const engine::UiItem& it : session->output().ui)
            if (it.shape == engine::UiShape::Rect && it.rect.w >= 1280 && it.rect.h >= 720 &&
                it.color.a > 0.3f && it.color.a < 0.9f)
                return true;
        return false;
    }
};

TEST_F(ScreensTest, APressOnAButtonBeneathAnOpenPopUpDoesNothing) {
    struct Case {
        const char* what;
        bool mission;
        const char* opens;    // the button that opens the pop-up
        const char* popUp;    // the pop-up
        const char* beneath;  // a button that the pop-up covers
    };
    const Case cases[] = {
        {"settings over the home screen", false, "setting", "Settings", "play"},
        {"not enough cash over the gun shop", false, "buygun0", "noenoughCoin", "buygun2"},
        {"help over the mission's controls", true, "help_open", "HelpOverlay", "pause"},
        {"the armoury over the help button", true, "storeopen", "storeclose", "help_open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        if (c.mission) {
            enterMission();
        } else {
            enterHome();
            if (std::string(c.opens) == "buygun0") {
                ASSERT_TRUE(e().ui().pressByName("gunpanel"));
            }
        }
        int beneath = clicksOn(c.beneath);
        ASSERT_TRUE(e().ui().pressByName(c.opens));
        idle(0.5f);
        ASSERT_TRUE(shown(c.popUp));
        click(centreOf(c.beneath));
        EXPECT_EQ(counts[size_t(beneath)], 0) << "the press went through the pop-up";
        EXPECT_FALSE(e().ui().pressByName(c.beneath)) << "a script can press what a pointer cannot reach";
        EXPECT_TRUE(shown(c.popUp));
        EXPECT_TRUE(dimmed()) << "what is behind the pop-up is not dimmed";
        if (c.mission) {
            for (const engine::UiItem& it : session->output().ui)
                EXPECT_NE(it.shape, engine::UiShape::Crosshair) << "the crosshair draws over the pop-up";
        }
        session.reset();
        quitGame();
        counts.clear();
    }
}

TEST_F(ScreensTest, ANewPanelIgnoresPressesForItsGraceTime) {
    begin();
    enterHome();
    ASSERT_TRUE(e().ui().pressByName("quit"));
    step();
    ASSERT_TRUE(active("QuitConfirm"));
    int no = clicksOn("no");
    // A double click meant for QUIT lands on NO at once: dropped, the question stays.
    click(centreOf("no"));
    EXPECT_EQ(counts[size_t(no)], 0);
    EXPECT_TRUE(active("QuitConfirm"));
    // Once the grace is over the same press answers.
    idle(engine::UiPanel::kGraceSeconds);
    click(centreOf("no"));
    EXPECT_EQ(counts[size_t(no)], 1);
    EXPECT_FALSE(active("QuitConfirm"));
}

// Enter and the pad's A press the focused button as a click does, so they wait out the grace too.
TEST_F(ScreensTest, ANewPanelIgnoresEnterAndPadAForItsGraceTime) {
    struct Case {
        const char* what;
        const char* press;
        bool pad;
    };
    const Case cases[] = {
        {"Enter", "Return", false}, {"keypad Enter", "Keypad Enter", false}, {"pad A", "A", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        enterHome();
        ASSERT_TRUE(e().ui().pressByName("quit"));
        step();
        ASSERT_TRUE(active("QuitConfirm"));
        int clicks = 0;
        for (engine::Button* b : e().ui().pressableButtons()) b->addListener([&] { ++clicks; });
        engine::FrameInput show;
        (c.pad ? show.gamepadPressed : show.keysPressed).insert(c.pad ? "DpadDown" : "Down");
        step(show);
        ASSERT_NE(e().ui().visibleFocus(), nullptr);
        engine::FrameInput press;
        (c.pad ? press.gamepadPressed : press.keysPressed).insert(c.press);
        step(press);
        EXPECT_EQ(clicks, 0) << "a press within the grace answered the question";
        EXPECT_TRUE(active("QuitConfirm"));
        idle(engine::UiPanel::kGraceSeconds);
        step(press);
        EXPECT_EQ(clicks, 1) << "the press after the grace did not answer";
        session.reset();
        quitGame();
    }
}

// The saved failure signal opens the mission's fail panel while the fight goes on and the HUD stays
// on screen around it: the panel takes every press aimed at the HUD.
TEST_F(ScreensTest, TheMissionsFailPanelTakesEveryPressAimedAtTheHud) {
    begin();
    enterMission();
    // The HUD's buttons, where they are while the fight goes on.
    std::vector<std::pair<std::string, engine::Vec2>> hud;
    for (engine::Button* b : e().ui().pressableButtons())
        hud.emplace_back(b->gameObject().name(),
                         b->gameObject().getComponent<engine::RectTransform>()->screenRect().center());
    prefs().setInt(state::keys::playerdied, 10);
    ASSERT_TRUE(runUntil([&] { return active("FailPanel"); }, 2));
    if (net().fullScreenShowing()) net().closeFullScreen();
    idle(0.5f);
    ASSERT_TRUE(active("FailPanel"));
    const engine::Rect panel = shown("FailPanel")->getComponent<engine::RectTransform>()->screenRect();
    int tried = 0;
    for (const auto& [name, at] : hud) {
        engine::GameObject* o = shown(name.c_str());
        if (!o || panel.contains(at)) continue;
        SCOPED_TRACE(name);
        ++tried;
        int clicks = 0;
        o->getComponent<engine::Button>()->addListener([&] { ++clicks; });
        click(at);
        EXPECT_EQ(clicks, 0) << "the press went past the fail panel to the HUD";
        EXPECT_FALSE(e().ui().pressByName(name)) << "a script can press what a pointer cannot reach";
        o->getComponent<engine::Button>()->onClick.pop_back();
    }
    EXPECT_GE(tried, 1) << "no HUD button shows around the fail panel";
    EXPECT_TRUE(active("FailPanel"));
    EXPECT_TRUE(dimmed()) << "the HUD behind the fail panel is not dimmed";
}

TEST_F(ScreensTest, AClickMadeWhileDyingNeverLandsOnTheSkipVideo) {
    begin();
    enterMission();
    kit::PlayerController::of(e())->takeDamage(1000);
    ASSERT_TRUE(runUntil([&] { return active("Finish"); }, 2));
    click(centreOf("skipwatch"));
    EXPECT_EQ(prefs().getInt(state::keys::rewardCash), 0)
        << "the press meant for the fight asked for a video";
    EXPECT_FALSE(net().fullScreenShowing());
    idle(engine::UiPanel::kGraceSeconds);
    click(centreOf("skipwatch"));
    EXPECT_EQ(prefs().getInt(state::keys::rewardCash), 30);
}

// A video that skips a level already passed pays nothing, so the death panel stops offering it once
// the skip has been paid, and never offers it on a level passed before.
TEST_F(ScreensTest, TheLevelSkipIsOfferedOnlyUntilTheLevelIsPassed) {
    begin();
    enterMission();
    kit::PlayerController::of(e())->takeDamage(1000);
    ASSERT_TRUE(runUntil([&] { return active("Finish"); }, 2));
    idle(0.5f);
    ASSERT_NE(shown("skipwatch"), nullptr);
    ASSERT_TRUE(e().ui().pressByName("skipwatch"));
    ASSERT_TRUE(runUntil([&] { return prefs().getInt(state::keys::citylvl) == 1; }, 10));
    idle(0.2f);
    EXPECT_EQ(shown("skipwatch"), nullptr) << "the panel still offers a skip that pays nothing";

    ASSERT_TRUE(e().ui().pressByName("OnReplay"));
    ASSERT_TRUE(runUntil([&] { return active("canvass"); }, 5));
    ASSERT_TRUE(e().ui().pressByName("canvass"));
    idle(0.5f);
    kit::PlayerController::of(e())->takeDamage(1000);
    ASSERT_TRUE(runUntil([&] { return active("Finish"); }, 2));
    idle(0.2f);
    EXPECT_EQ(shown("skipwatch"), nullptr) << "a replayed level offers a skip";
}

// After a rewarded video or a share the player reads what it did, over whatever screen is up.
TEST_F(ScreensTest, TheGameSaysWhatAVideoOrAShareDid) {
    auto labelShown = [&](const std::string& part) {
        for (const engine::UiItem& it : session->output().ui)
            if (it.shape == engine::UiShape::Label && it.text.find(part) != std::string::npos) return true;
        return false;
    };
    begin();
    enterHome();
    ASSERT_TRUE(e().ui().pressByName("shareus"));
    step();
    EXPECT_TRUE(labelShown("Link copied"));
    idle(3);
    EXPECT_FALSE(labelShown("Link copied")) << "the notice stays for good";

    ASSERT_TRUE(e().ui().pressByName("gunpanel"));
    ASSERT_TRUE(e().ui().pressByName("watchvideo"));
    ASSERT_TRUE(runUntil(
        [&] {
            step();
            return prefs().getInt(state::keys::totalpoints) == 40;
        },
        10));
    EXPECT_TRUE(labelShown("+40"));

    session.reset();
    quitGame();
    begin();
    enterMission();
    kit::PlayerController::of(e())->takeDamage(1000);
    ASSERT_TRUE(runUntil([&] { return active("Finish"); }, 2));
    idle(0.5f);
    ASSERT_TRUE(e().ui().pressByName("skipwatch"));
    ASSERT_TRUE(runUntil(
        [&] {
            step();
            return prefs().getInt(state::keys::rewardCash) == 0;
        },
        10));
    EXPECT_TRUE(labelShown("Level 1 skipped"));
}

// A video that skips the level says so once the player has closed it, however long the video stayed up
// after its end, and the panel beneath turns from the defeat into the skip; the last level opens no
// next one.
TEST_F(ScreensTest, ASkippedLevelSaysSoAfterTheVideoAndOnItsPanel) {
    struct Case {
        const char* what;
        int level;
        bool giveUp;  // the pause panel's GIVE UP instead of a death
        const char* panel;
        const char* title;  // the panel's title that goes
    };
    const Case cases[] = {{"the death panel at level 5", 5, false, "Finish", "YOU ARE DOWN"},
                          {"the death panel at level 160", 160, false, "Finish", "YOU ARE DOWN"},
                          {"the fail panel at level 160", 160, true, "FailPanel", "MISSION FAILED"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin();
        prefs().setInt(state::keys::citylvl, c.level - 1);
        enterMission(c.level);
        // At the window a video that has played to its end waits for its close control.
        net().settings().rewardedAutoClose = false;
        if (c.giveUp) {
            ASSERT_TRUE(e().ui().pressByName("pause"));
            idle(0.5f);
            ASSERT_TRUE(e().ui().pressByName("fail"));
        } else {
            kit::PlayerController::of(e())->takeDamage(1000);
        }
        ASSERT_TRUE(runUntil(
            [&] {
                step();
                return active(c.panel);
            },
            3));
        idle(0.5f);
        ASSERT_TRUE(reads(c.title));
        ASSERT_TRUE(e().ui().pressByName("skipwatch"));
        ASSERT_TRUE(runUntil(
            [&] {
                step();
                return prefs().getInt(state::keys::citylvl) == c.level;
            },
            10));
        idle(4);
        ASSERT_TRUE(net().fullScreenShowing());
        engine::FrameInput close;
        close.keysPressed.insert("Escape");
        step(close);
        ASSERT_FALSE(net().fullScreenShowing());
        step();
        const std::string notice = state::skippedLevelNotice(c.level);
        EXPECT_TRUE(reads(notice, engine::UiShape::Label)) << "no word of the skip once the video has gone";
        EXPECT_TRUE(reads(notice)) << "the panel does not say what the skip opened";
        EXPECT_EQ(notice.find("next level") == std::string::npos, c.level == 160) << notice;
        EXPECT_TRUE(reads(SkipOffer::kSkippedTitle));
        EXPECT_FALSE(reads(c.title)) << "the panel still reads " << c.title;
        EXPECT_EQ(shown("skipwatch"), nullptr);
        session.reset();
        quitGame();
    }
}

}  // namespace
