// The HUD's canvas elements under the kit's canvas manager: hidden and subscribed from the start, then
// shown and hidden by the kit's events through a mission; the finish panel after the player's death.
#include <string>

#include "../support/mission_fixture.h"
#include "mission/finish.h"
#include "mission/pause.h"
#include "mission/player_crosshair.h"
#include "mission/player_hp.h"
#include "mission/weapon_choose_desktop.h"
#include "platform/kit/canvas_manager.h"
#include "platform/kit/game_manager.h"
#include "platform/kit/player_controller.h"

namespace {

// Drives the HUD's canvas elements through the kit's events and checks which of them are active.
// The constructor registers two scenes and starts the second, so build() has filled the pointers
// before a test body runs. These point into the Map_v1 scene, so a test reads them only before it
// has moved on to MainMenu. Most checks follow an event with no frame between, since the elements
// react within the call.
struct HudTest : MissionFixture {
    kit::PlayerController* player = nullptr;
    Finish* finish = nullptr;
    Pause* pause = nullptr;
    PlayerCrosshair* crosshair = nullptr;
    PlayerHP* hp = nullptr;
    WeaponChooseDesktop* chooser = nullptr;

    HudTest() {
        engine.setBuildList(
            {{"MainMenu", [](engine::Engine&) {}}, {"Map_v1", [this](engine::Engine& e) { build(e); }}});
        engine.startScene(1);
    }

    // Zero show and hide times let an element finish its switch inside the event call, so shown()
    // can be checked straight afterwards without running frames.
    template <class T>
    T& element(engine::Engine& e, engine::GameObject& canvas, const char* name) {
        T& t = e.createObject(name, &canvas).addComponent<T>();
        t.showTime = t.hideTime = 0;
        return t;
    }
    void build(engine::Engine& e) {
        e.createObject("GameManager").addComponent<kit::GameManager>();
        e.createObject("ApplicationManager").addComponent<kit::ApplicationManager>();
        player = &e.createObject("player").addComponent<kit::PlayerController>();
        auto& canvas = e.createObject("HUD");
        canvas.addComponent<engine::Canvas>();
        finish = &element<Finish>(e, canvas, "Finish");
        pause = &element<Pause>(e, canvas, "Pause");
        crosshair = &element<PlayerCrosshair>(e, canvas, "Crosshair");
        hp = &element<PlayerHP>(e, canvas, "HP");
        // The bar is a child of the HP element and its fill is what the damage check reads.
        hp->healthBar = &e.createObject("bar", &hp->gameObject()).addComponent<engine::Image>();
        chooser = &element<WeaponChooseDesktop>(e, canvas, "Chooser");
        // Joins the canvas last, when all five elements are already its children.
        canvas.addComponent<kit::CanvasManager>();
    }
    static bool shown(const kit::CanvasElement* el) { return el->gameObject().activeSelf(); }
    // Sums the subscribers of every registered event, whoever they belong to, so zero means that
    // nothing at all is left subscribed.
    static size_t subscriptions() {
        size_t n = 0;
        for (IEvent* ev : Events::all()) n += ev->subscriberCount();
        return n;
    }
};

TEST_F(HudTest, ElementsStartHiddenAndStaySubscribedUntilTheirSceneGoes) {
    for (const kit::CanvasElement* el :
         std::initializer_list<const kit::CanvasElement*>{finish, pause, crosshair, hp, chooser})
        EXPECT_FALSE(shown(el)) << el->gameObject().name();
    EXPECT_EQ(engine::Log::count("Event duplicate subscription detected: GamePaused"), 0);
    EXPECT_GT(subscriptions(), 0u);

    // The MainMenu builder creates nothing, so any subscriber counted after the next frame would
    // be left over from Map_v1.
    engine.loadScene(0);
    frames(1);
    EXPECT_EQ(subscriptions(), 0u) << "every subscription was undone with its scene";
}

TEST_F(HudTest, ATypicalMission) {
    frames(1);  // the scene has loaded
    EXPECT_TRUE(shown(crosshair));
    EXPECT_TRUE(shown(hp));

    Events::GamePauseRequested.call();
    EXPECT_EQ(engine.timeScale(), 0);
    EXPECT_TRUE(shown(pause));
    EXPECT_FALSE(shown(crosshair));
    EXPECT_FALSE(shown(hp));

    pause->OnResume();
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_FALSE(shown(pause));
    EXPECT_TRUE(shown(crosshair));
    EXPECT_TRUE(shown(hp));

    // 60 of 100 health is lost, which leaves the bar at 40/100 = 0.4; the 40 that follow bring it
    // to exactly zero.
    player->takeDamage(60);
    EXPECT_FLOAT_EQ(hp->healthBar->fillAmount, 0.4f);

    player->takeDamage(40);
    EXPECT_FALSE(shown(crosshair));
    EXPECT_FALSE(shown(hp));
    EXPECT_TRUE(shown(finish));
    EXPECT_EQ(plays(kFailed), 1) << "the player's death sounds the failure cue";
    EXPECT_EQ(prefs().getInt("playerdied"), 0);

    // The panel hides within the call, while the change of scene needs the next frame.
    finish->OnLoadHome();
    EXPECT_FALSE(shown(finish));
    frames(1);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

TEST_F(HudTest, ReplayAndHomeHideBothPanels) {
    for (Event* ev : {&Events::GameReplay, &Events::GameLoadHomeScene}) {
        SCOPED_TRACE(ev->name);
        // Both panels are opened together, and opened anew for each event, so the assertion below
        // proves there is something to hide.
        Events::GameFinished.call();
        Events::GamePaused.call();
        ASSERT_TRUE(shown(finish) && shown(pause));
        ev->call();
        EXPECT_FALSE(shown(finish));
        EXPECT_FALSE(shown(pause));
    }
}

TEST_F(HudTest, ChooserRequestsTheSelectedSlotAsItStartsHiding) {
    frames(1);
    Events::WeaponChooseStartRequest.call();
    ASSERT_TRUE(shown(chooser));
    // Selecting happens while the panel is open; the player's slot is read only after the finish
    // request.
    chooser->select(3);
    Events::WeaponChooseFinishRequest.call();
    EXPECT_FALSE(shown(chooser));
    EXPECT_EQ(player->currentWeaponSlot(), 3);
    EXPECT_EQ(chooser->selectedButtonId, 3);
}

}  // namespace
