// The kit's game manager answering the bus's requests, across scene reloads, and its small partners:
// the application manager's scene-loaded signal and the pause button.
#include "platform/kit/game_manager.h"

#include <gtest/gtest.h>

#include "support/kit_fixture.h"

namespace {

// Builds a three-scene game for each test and drives its managers through the global event bus.
// Requests go in as events or a button press; the answers are read from counted events, the time
// scale and the active scene index. Scene indices follow the build list, so Home is 0, Map A is 1
// and Map B, where the tests begin, is 2. The events outlive a scene, so handlers have to leave
// the bus together with the scene that added them.
struct GameManagerTest : KitFixture {
    // Three scenes, each carrying a game manager, a pause button and the application manager.
    void SetUp() override {
        KitFixture::SetUp();
        std::vector<engine::SceneDef> scenes;
        for (const char* name : {"Home", "Map A", "Map B"}) {
            scenes.push_back({name, [](engine::Engine& en) {
                                  auto& o = en.createObject("GameManager");
                                  o.addComponent<kit::GameManager>();
                                  o.addComponent<kit::ApplicationManager>();
                                  auto& b = en.createObject("PauseButton");
                                  b.addComponent<engine::Button>();
                                  b.addComponent<kit::PauseButton>();
                              }});
        }
        e().setBuildList(std::move(scenes));
        e().startScene(2);
        frames(1);
    }
    // Looked up on each call because a scene load replaces the manager; a reference kept across a
    // load would dangle.
    kit::GameManager& manager() { return *e().findObjectOfType<kit::GameManager>(); }
};

TEST_F(GameManagerTest, PausesOnlyWhenRunningAndResumesOnlyWhenPaused) {
    EventCounter paused(Events::GamePaused), resumed(Events::GameResumed);

    Events::GameResumeRequested.call();
    EXPECT_EQ(resumed.count, 0);

    ASSERT_TRUE(e().ui().pressByName("PauseButton"));
    // The button has already paused the game, so this second request must add nothing and the
    // count stays at 1.
    Events::GamePauseRequested.call();
    EXPECT_EQ(paused.count, 1);
    EXPECT_TRUE(manager().paused());
    EXPECT_EQ(e().timeScale(), 0);

    Events::GameResumeRequested.call();
    Events::GameResumeRequested.call();
    EXPECT_EQ(resumed.count, 1);
    EXPECT_FALSE(manager().paused());
    EXPECT_EQ(e().timeScale(), 1);
}

TEST_F(GameManagerTest, ReplayAndHomeLoadTheirScenesAtFullSpeed) {
    struct Row {
        Event* request;
        Event* announced;
        int expectedScene;
    };
    for (Row row : {Row{&Events::GameReplayRequested, &Events::GameReplay, 2},
                    Row{&Events::GameLoadHomeSceneRequested, &Events::GameLoadHomeScene, 0}}) {
        SCOPED_TRACE(row.request->name);
        e().startScene(2);
        frames(1);
        // Pausing first sets the time scale to 0, so the check for 1 below shows that the request
        // itself restored it.
        Events::GamePauseRequested.call();
        int loadsBefore = e().scenesLoaded();
        EventCounter announced(*row.announced);

        row.request->call();
        // The announcement and the time scale change happen inside the call, while the load itself
        // waits for the next frame.
        EXPECT_EQ(announced.count, 1);
        EXPECT_EQ(e().timeScale(), 1);
        frames(1);
        EXPECT_EQ(e().scenesLoaded(), loadsBefore + 1);
        EXPECT_EQ(e().activeSceneIndex(), row.expectedScene);

        // Only the new scene's manager answers: the old one unsubscribed with its scene.
        EventCounter paused(Events::GamePaused);
        Events::GamePauseRequested.call();
        EXPECT_EQ(paused.count, 1);
        Events::GameResumeRequested.call();
    }
}

TEST_F(GameManagerTest, PlayerDeathFinishesTheGameOnce) {
    EventCounter finished(Events::GameFinished);
    Events::PlayerDied.call();
    Events::PlayerDied.call();
    EXPECT_EQ(finished.count, 1);
    EXPECT_TRUE(manager().finished());
}

TEST_F(GameManagerTest, SceneLoadedIsRaisedWhenTheSceneStarts) {
    EventCounter loaded(Events::SceneLoaded);
    e().loadScene(1);
    frames(1);  // the switch happens at the end of this frame
    EXPECT_EQ(loaded.count, 0);
    frames(1);
    EXPECT_EQ(loaded.count, 1);
}

TEST_F(GameManagerTest, EngineTeardownLeavesNoSubscriber) {
    // The events outlive the engine, so a handler left behind could later be called on a destroyed
    // component.
    engine.reset();
    for (IEvent* ev :
         {static_cast<IEvent*>(&Events::GamePauseRequested), static_cast<IEvent*>(&Events::PlayerDied),
          static_cast<IEvent*>(&Events::GameReplayRequested)})
        EXPECT_EQ(ev->subscriberCount(), 0u) << ev->name;
}

}  // namespace
