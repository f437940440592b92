// The road of a level on the real scenes: launch, briefing, the level's enemies, kills through the kit's
// firing path, the win with its progress, cash and ads; the player's death; spawn and activation per
// level; a stored reward code paid after a restart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "app/drivers/scripted_combat.h"
#include "mission/finish.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"
#include "scenes/build_list.h"
#include "support/scene_fixture.h"

namespace keys = state::keys;

namespace {

using MissionRoad = SceneFixture;

// Each entry is an anchor and a size, and the lists are compared in order. The 300x250 entry is
// the medium banner, which sits at the bottom left.
const std::vector<std::string> kMissionLayout = {"TopLeft 320x50"};
const std::vector<std::string> kFourBanners = {"BottomLeft 300x250", "BottomRight 320x50", "TopLeft 320x50",
                                               "TopRight 320x50"};

// The enemy indexes a level activates, from the catalog.
std::set<int> catalogEnemies(int level) {
    // Level 1 is answered without the catalog range: its one enemy is index 0.
    if (level == 1) return {0};
    // The range includes both ends, so level 3 gives 23, 24 and 25. A level without an entry gives
    // an empty set here, whereas the controller falls back to 0..22, so use this only for levels
    // in the catalog.
    std::set<int> out;
    if (auto range = state::enemyIndexRange(level))
        for (int i = range->first; i <= range->last; ++i) out.insert(i);
    return out;
}

std::set<int> activeEnemies(const gameController& gc) {
    std::set<int> out;
    for (size_t i = 0; i < gc.enemies.size(); ++i)
        if (gc.enemies[i] && gc.enemies[i]->activeSelf()) out.insert(static_cast<int>(i));
    return out;
}

// Searches the whole scene by tag and not the controller's list, so it also notices an active
// enemy that the controller does not know about. An enemy under an inactive parent is not counted.
int activeTaggedEnemies(const engine::Engine& e) {
    int n = 0;
    for (const auto& o : e.objects())
        if (!o->isDestroyed() && o->tag() == "Enemy" && o->activeInHierarchy()) ++n;
    return n;
}

}  // namespace

TEST_F(MissionRoad, CityLevelThreeWonWithThePlayersGun) {
    startGame();
    // With level 2 as the highest completed, winning level 3 must move the progress on. The
    // balance of 100 and the score of 7 are the starting points for the sums checked after the
    // win.
    prefs().setInt(keys::citylvl, 2);
    prefs().setInt(keys::totalpoints, 100);
    prefs().setInt(keys::Completedscore, 7);
    chooseLevel(1, 3);
    ASSERT_EQ(mainmenu::totalEnemy_, 3);

    // The splash brings up the services; its start-up layout applies half a second in.
    seconds(1);
    ASSERT_NE(AdsManager::Instance(), nullptr);
    EXPECT_EQ(bannersOnScreen(), kFourBanners);
    ASSERT_TRUE(AdsManager::Instance()->interstitial && AdsManager::Instance()->interstitial->IsLoaded());

    enterScene("Map_v1");
    // Handles are used because the briefing object is destroyed during the test: its handle then
    // turns false, where a raw pointer would dangle. The camera and panel are only deactivated and
    // can still be queried.
    engine::Handle<engine::GameObject> briefing = object("Briefing");
    engine::Handle<engine::GameObject> briefingCamera = object("BriefingCamera");
    engine::Handle<engine::GameObject> briefingPanel = object("BriefingPanel");
    ASSERT_TRUE(briefing && briefingCamera && briefingPanel);

    frames();  // the mission starts
    gameController* gc = gameController::instance.get();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_EQ(bannersOnScreen(), kMissionLayout);
    EXPECT_EQ(activeEnemies(*gc), catalogEnemies(3));
    EXPECT_EQ(activeTaggedEnemies(e()), 3);
    auto* startext = object("startext")->getComponent<engine::Text>();
    EXPECT_EQ(startext->text, "Target Enemy : 3");

    // Four seconds of briefing, gone one frame later.
    frames(64);
    EXPECT_TRUE(briefing && briefingCamera->activeSelf() && briefingPanel->activeSelf());
    frames();
    EXPECT_FALSE(briefing);
    EXPECT_FALSE(briefingCamera->activeSelf());
    EXPECT_FALSE(briefingPanel->activeSelf());

    kit::PlayerController* player = kit::PlayerController::of(e());
    ASSERT_NE(player, nullptr);
    for (int kill = 1; kill <= 3; ++kill) {
        std::string why;
        engine::Handle<engine::Component> target = app::beginKill(e(), why);
        ASSERT_TRUE(target) << "kill " << kill << ": " << why;
        // A budget of 60 s of frames per kill, which continueKill counts down. It falls below zero
        // when the time runs out, so a target that cannot be hit fails the test instead of hanging
        // it.
        int64_t framesLeft = static_cast<int64_t>(60 / kFrame);
        while (app::continueKill(e(), target, framesLeft)) frames();
        ASSERT_GE(framesLeft, 0) << "kill " << kill << ": " << app::killFailure(e());
        // Each kill adds 10 to the cash count and takes one off the remaining enemies, so the
        // pairs are 10 and 2, 20 and 1, 30 and 0.
        EXPECT_EQ(EnemyHealthBar::count, 10 * kill);
        EXPECT_EQ(gameController::maakiAnkh, 3 - kill);
    }
    // Shows that the kills came from the player's weapon and not from damage applied directly.
    EXPECT_GT(player->shotsFired(), 0);
    EXPECT_TRUE(player->isAlive());

    // The win flag rises 3 s of game time after the last kill; the controller acts on the next frame.
    engine::GameObject* winPanel = object("WinPanel");
    ASSERT_NE(winPanel, nullptr);
    frames(48);
    EXPECT_FALSE(winPanel->activeSelf());
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_EQ(prefs().getInt(keys::citylvl), 2);
    frames();
    ASSERT_TRUE(winPanel->activeSelf());
    // Base for the frame counts of the ad routine below, which starts in the frame that opens the
    // panel.
    const int64_t opened = frameCount();
    EXPECT_EQ(e().timeScale(), 0);
    EXPECT_FALSE(active("FailPanel"));
    EXPECT_FALSE(active("help_open"));
    EXPECT_EQ(prefs().getInt(keys::citylvl), 3);
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 100 + 3 * 10 + 50);
    EXPECT_EQ(prefs().getInt(keys::Completedscore), 7 + 5);
    EXPECT_EQ(object("score")->getComponent<engine::Text>()->text, "Cash Win : 30");
    EXPECT_EQ(object("score1")->getComponent<engine::Text>()->text, "Total Cash 180");
    EXPECT_EQ(object("enemiesLeft")->getComponent<engine::Text>()->text, "TARGET : 3/3");

    // Time stands still, but the ad routine counts frames: the interstitial on the 21st.
    const double frozenAt = e().time().time;
    for (int i = 1; i <= 20; ++i) {
        frames();
        ASSERT_FALSE(net().fullScreenShowing()) << "frame " << i;
    }
    frames();
    ASSERT_TRUE(net().fullScreenShowing());
    EXPECT_EQ(net().fullScreen()->kind, ads_sdk::AdKind::Interstitial);
    EXPECT_EQ(e().time().time, frozenAt);

    // The game is suspended behind the ad; the banner routine counts only the frames that run.
    ASSERT_TRUE(runUntil([&] { return !net().fullScreenShowing(); }, 10));
    EXPECT_EQ(frameCount(), opened + 21);
    // Frames 22 to 31 after the opening must keep the mission layout; the 32nd, run after the
    // loop, brings the four banners.
    while (frameCount() < opened + 31) {
        frames();
        ASSERT_EQ(bannersOnScreen(), kMissionLayout) << "frame " << frameCount() - opened;
    }
    frames();
    EXPECT_EQ(bannersOnScreen(), kFourBanners);
    EXPECT_EQ(e().timeScale(), 0);

    // The win was paid once: further frames change nothing.
    frames(32);
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 180);
    EXPECT_EQ(prefs().getInt(keys::Completedscore), 12);
}

TEST_F(MissionRoad, EnemiesKillThePlayerAndTheFinishPanelShows) {
    startGame();
    // Level 160 activates all 26 enemies, which gets the player killed well within the time limit.
    chooseLevel(1, 160);
    seconds(1);
    enterScene("Map_v1");
    frames();
    // The argument includes inactive objects. The panel is still hidden at this point, so a plain
    // search would miss it.
    Finish* finish = e().findObjectOfType<Finish>(true);
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE(finish->gameObject().activeSelf());
    EXPECT_EQ(activeTaggedEnemies(e()), 26);

    // In the open in the middle of the arena, not firing.
    kit::PlayerController* player = kit::PlayerController::of(e());
    ASSERT_NE(player, nullptr);
    const engine::Vec3 open{0, 0, 0};
    // Checked before the teleport, so that a change to the map fails here and not as a player
    // stuck inside an obstacle.
    ASSERT_TRUE(kit::MissionWorld::of(e())->nav().walkable(open));
    player->teleport(open);

    // Attached before the fight starts, because it records calls in order and has to see the death
    // come before the finish.
    EventProbe probe({&Events::PlayerDied, &Events::GameFinished});
    ASSERT_TRUE(runUntil([&] { return !player->isAlive(); }, 120)) << "health " << player->health();
    frames();
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"PlayerDied", "GameFinished"}));
    EXPECT_TRUE(finish->gameObject().activeSelf());
    // The kit's finish flow is what the player sees; the mission's own outcome panels stay shut.
    seconds(1);
    EXPECT_TRUE(finish->gameObject().activeSelf());
    EXPECT_FALSE(active("FailPanel"));
    EXPECT_FALSE(active("WinPanel"));
    EXPECT_EQ(probe.count("GameFinished"), 1);
}

TEST_F(MissionRoad, EachLevelActivatesItsEnemiesAndSpawnsThePlayerAtItsPoint) {
    struct Row {
        int location;
        const char* scene;
        int level;
        int spawnChild;
    };
    const Row rows[] = {
        {1, "Map_v1", 1, 2},    {2, "Map_desert", 2, 0}, {3, "Map_jungle", 3, 1},
        {4, "Map_Navi", 12, 0}, {1, "Map_v1", 151, 2},   {2, "Map_desert", 160, 0},
    };
    // The game is launched once for all rows, so each mission starts from what the previous one
    // left in the statics and the saved values.
    startGame();
    frames();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.scene) + " level " + std::to_string(row.level));
        chooseLevel(row.location, row.level);
        enterScene(row.scene);
        frames(2);
        gameController* gc = gameController::instance.get();
        ASSERT_NE(gc, nullptr);
        ASSERT_EQ(gc->enemies.size(), 26u);
        // The catalog addresses enemies by index, so the order wired into each map must match the
        // names. A swapped pair would activate the wrong enemy while all the counts stayed right.
        for (size_t i = 0; i < gc->enemies.size(); ++i)
            EXPECT_EQ(gc->enemies[i]->name(), "Enemy " + std::to_string(i));

        const std::set<int> expected = catalogEnemies(row.level);
        EXPECT_EQ(activeEnemies(*gc), expected);
        // The target count and the index range are separate answers from the catalog. If they
        // disagreed, a level would have too few enemies to win or would end with some still alive.
        EXPECT_EQ(static_cast<int>(expected.size()), state::targetEnemyCount(row.level));
        EXPECT_EQ(activeTaggedEnemies(e()), static_cast<int>(expected.size()));
        EXPECT_EQ(object("enemiesLeft")->getComponent<engine::Text>()->text,
                  "TARGET : 0/" + std::to_string(expected.size()));

        engine::Transform& spawn = gc->levelposnew->transform().child(row.spawnChild);
        kit::PlayerController* player = kit::PlayerController::of(e());
        ASSERT_NE(player, nullptr);
        // Compared within a small tolerance, because the kit's player has already run for two
        // frames since it was placed.
        EXPECT_LT(engine::distance(player->transform().position(), spawn.position()), 0.05f);
        EXPECT_NEAR(player->yawDegrees(), spawn.rotation().yawDegrees(), 0.5f);
    }
}

TEST_F(MissionRoad, StoredRewardCodeIsPaidOnceAfterARestart) {
    startGame();
    prefs().setInt(keys::totalpoints, 100);
    prefs().setInt(keys::rewardCash, 40);
    frames();
    // Quitting and launching again proves that the pending 40 comes from the saved data and not
    // from memory. The manager is fetched only after the second launch.
    quitGame();

    startGame();
    ASSERT_EQ(prefs().getInt(keys::rewardCash), 40);
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(runUntil([&] { return ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded(); }, 5));

    // An ASSERT inside the lambda leaves only the lambda, so after a failure here the test body
    // still goes on to its next check.
    auto watchVideo = [&] {
        AdsManager::with([](AdsManager& a) { a.ShowRewardBasedVideo(); });
        ASSERT_TRUE(net().fullScreenShowing());
        ASSERT_TRUE(runUntil([&] { return !net().fullScreenShowing(); }, 20));
        // The close is delivered, and the next video loads.
        ASSERT_TRUE(runUntil([&] { return ads->rewardBasedVideo->IsLoaded(); }, 5));
    };
    // The first video pays the stored 40 on top of 100 and clears the code. The second finds 0 and
    // must leave the balance at 140.
    watchVideo();
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 140);
    EXPECT_EQ(prefs().getInt(keys::rewardCash), 0);
    watchVideo();
    EXPECT_EQ(prefs().getInt(keys::totalpoints), 140);
    quitGame();

    // Opened separately after the game has quit, so these values are read from disk and show that
    // the payment was saved.
    engine::PrefsStore saved;
    ASSERT_TRUE(saved.open(dataDir));
    EXPECT_EQ(saved.getInt(keys::totalpoints), 140);
    EXPECT_EQ(saved.getInt(keys::rewardCash), 0);
    EXPECT_EQ(saved.getString(keys::GetReward, ""), "true");
}
