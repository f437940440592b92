// The game's one reset of its process-wide values: what one game changes (the scripts' class-wide
// values, the level launched last, the notice, the touch buttons' size, the share plugin, the start-up
// loader's once, the event bus) is back at its start value after it, and a second game in the process
// then plays its first seconds frame for frame as the first did.
#include "scenes/process_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/session/game_session.h"
#include "events/scriptable_manager.h"
#include "platform/kit/control_mapper.h"
#include "platform/kit/game_manager.h"
#include "platform/share/share_plugin.h"
#include "state/notice.h"
#include "support/scene_fixture.h"

namespace {

struct QuietPlugin : share::SharePlugin {
    void shareText(const std::string&, const std::string&) override {}
};
struct LoadedAsset : AutoLoadableScriptable {};

std::vector<float> touchButtonRadii() {
    std::vector<float> radii;
    for (const kit::TouchButtonPlace& b : kit::touchButtons()) radii.push_back(b.radius);
    return radii;
}

struct ProcessStateTest : SceneFixture {
    // The digests of a game's first `n` frames from its start, through a session as a front end runs it.
    std::vector<uint64_t> firstFrames(int n) {
        std::filesystem::remove_all(dataDir);
        startGame();
        std::vector<uint64_t> digests;
        {
            app::GameSession session(e());
            for (int i = 0; i < n; ++i) {
                engine::FrameInput in;
                in.realDeltaSeconds = kFrame;
                digests.push_back(session.step(std::move(in)).digest());
            }
        }
        EXPECT_FALSE(bannersOnScreen().empty()) << "the ad start-up made no ad slots";
        return digests;
    }
};

TEST_F(ProcessStateTest, WhatOneGameChangedIsBackAtItsStartValue) {
    const std::vector<float> designedRadii = touchButtonRadii();
    startGame();
    seconds(1);
    ASSERT_FALSE(adInitialize::initializeOnce) << "the game's ad start-up ran";
    chooseLevel(1, 30);
    state::notify("Reward paid", 1.0);
    kit::setTouchButtonScale(1.5f);
    share::setPlugin(std::make_unique<QuietPlugin>());
    EnemyHealthBar::count = 4;
    gameController::total_ = 12;
    gameController::maakiAnkh = 3;
    ScriptableManager::scriptables[typeid(LoadedAsset)] = std::make_unique<LoadedAsset>();
    Events::GamePaused.subscribe(this, "left behind", [] {});
    ASSERT_NE(touchButtonRadii(), designedRadii);
    game.reset();

    scenes::resetProcessState();
    EXPECT_EQ(mainmenu::currentlevel, 1);
    EXPECT_EQ(mainmenu::totalEnemy_, 1);
    EXPECT_TRUE(adInitialize::initializeOnce);
    EXPECT_EQ(EnemyHealthBar::count, 0);
    EXPECT_EQ(gameController::total_, 0);
    EXPECT_EQ(gameController::maakiAnkh, 0);
    EXPECT_FALSE(gameController::instance);
    EXPECT_EQ(state::lastNotice().text, "");
    EXPECT_EQ(touchButtonRadii(), designedRadii);
    EXPECT_NE(dynamic_cast<share::LogSharePlugin*>(&share::plugin()), nullptr);
    EXPECT_EQ(Events::GamePaused.subscriberCount(), 0u);
    EXPECT_TRUE(ScriptableManager::scriptables.empty());

    // The start-up loader loads again, as in a new process: what was registered before goes.
    ScriptableManager::scriptables[typeid(LoadedAsset)] = std::make_unique<LoadedAsset>();
    kit::StartupLoader::initializeOnce();
    EXPECT_TRUE(ScriptableManager::scriptables.empty());
}

TEST_F(ProcessStateTest, ASecondGameStartsAsTheFirstDid) {
    const int frames = static_cast<int>(8 / kFrame);  // through the splash into the main menu
    const std::vector<uint64_t> first = firstFrames(frames);
    // The first game leaves its marks beyond its engine.
    chooseLevel(3, 40);
    kit::setTouchButtonScale(1.4f);
    quitGame();
    EXPECT_EQ(firstFrames(frames), first);
    EXPECT_EQ(e().activeSceneName(), "MainMenu");
}

}  // namespace
