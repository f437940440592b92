// The mission controller in a location scene: spawn and enemies per level, the HUD texts, the win after
// the last kill with progress, cash and ads, replays, pause and resume, the fail signal and the buttons.
#include "mission/game_controller.h"

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "../support/mission_fixture.h"
#include "ads/ads_manager.h"
#include "mission/enemy_health_bar.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/kit/enemy_controller.h"

namespace {

// The enemies have indexes 0 to 25, and the row for level 160 activates that whole range, so a
// smaller number would leave its last expectations without objects.
constexpr int kEnemyCount = 26;
constexpr const char* kVoice = "voice";

// Fixture that stands in for the mission scene. The constructor sets up the ads and the build
// list, then each startLevel loads Map_v1, whose builder refills the pointers below. They belong
// to the scene built last, so a pointer copied out of the fixture before a second startLevel or a
// restart must not be used after it.
struct ControllerTest : MissionFixture {
    // Filled by the mission scene's builder, again on every reload.
    gameController* gc = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* spawns = nullptr;
    engine::GameObject* hud = nullptr;
    engine::GameObject* help = nullptr;
    std::vector<engine::GameObject*> enemies;
    std::vector<engine::GameObject*> panels;  // win, fail, pause
    engine::Text* score = nullptr;
    engine::Text* score1 = nullptr;
    engine::Text* score2 = nullptr;
    engine::Text* enemiesLeft = nullptr;
    // Read by buildMission, so a test has to set it before startLevel. Without it the enemies have
    // neither a controller for kill() nor a health bar to inspect.
    bool enemiesFight = false;  // give the enemies the kit's controller and a health bar
    // Created by the constructor and not by the scene builder, so one manager serves all the
    // startLevel calls of a test and banners shown before a load are still there to be hidden by
    // it.
    AdsManager* ads = nullptr;

    ControllerTest() {
        // The network is reset before the manager registers its ads, so that a later reset cannot
        // wipe the units requested below.
        ads_sdk::TestAdNetwork::of(engine).reset();
        engine::GameObject& adsObject = engine.createObject("AdsManager");
        ads = &adsObject.addComponent<AdsManager>();
        ads->initAdmobBannerTopLeft("b");
        ads->initAdmobBannerTopRight("b");
        ads->initAdmobBannerTopCentre("b");
        ads->initAdmobBannerBottomLeft("b");
        ads->initAdmobBannerBottomRight("b");
        ads->initAdmobBannerBottomCentre("b");
        ads->initAdmobBannerMedium("b");
        ads->initAdmobInterstitial("i");
        // Gives the network five seconds to deliver the requested ads, because the tests expect
        // the interstitial to appear on an exact frame and not whenever a load happens to finish.
        ads_sdk::TestAdNetwork::of(engine).pump(5.0f);
        // The position in this list is the scene index: startScene(1) in startLevel picks Map_v1.
        // MainMenu builds nothing, since the tests only check that it became the active scene.
        engine.setBuildList({{"MainMenu", [](engine::Engine&) {}},
                             {"Map_v1", [this](engine::Engine& e) { buildMission(e); }}});
    }

    void buildMission(engine::Engine& e) {
        enemies.clear();
        panels.clear();
        player = &e.createObject("player");
        spawns = &e.createObject("levelposnew");
        // The points differ in position and, through the rotation of 0, 90 or 180 degrees set
        // below, in heading, so picking the wrong child fails both player checks.
        const engine::Vec3 spawnAt[3] = {{1, 0, 0}, {0, 0, 5}, {-3, 0, 2}};
        for (int i = 0; i < 3; ++i) {
            // The order of creation under the parent is the child index that the spawn column of
            // the level table refers to.
            auto& s = e.createObject("spawn" + std::to_string(i), spawns);
            s.transform().localPosition = spawnAt[i];
            s.transform().localRotation = engine::Quat::euler(0, 90.0f * i, 0);
        }
        hud = &e.createObject("maincanvasoff");
        help = &e.createObject("helpbtnz");
        for (int i = 0; i < kEnemyCount; ++i) {
            auto& enemy = e.createObject("enemy" + std::to_string(i));
            enemy.transform().localPosition = {float(i) * 3, 0, 40};
            if (enemiesFight) {
                auto& holder = e.createObject("holder", &enemy);
                auto& bar = enemy.addComponent<EnemyHealthBar>();
                bar.holder = &holder;
                bar.fillImage = &holder.addComponent<engine::Image>();
                enemy.addComponent<kit::EnemyController>();
            }
            // All enemies begin inactive, so one that is active after the first frame was switched
            // on by the controller.
            enemy.setActive(false);
            enemies.push_back(&enemy);
        }
        // The order is part of the contract: main_menu receives the panels in this sequence, and
        // the tests address win as 0, fail as 1 and pause as 2.
        for (const char* name : {"win", "fail", "pause"}) {
            auto& p = e.createObject(name);
            p.setActive(false);
            panels.push_back(&p);
        }
        auto& c = e.createObject("gameController");
        gc = &c.addComponent<gameController>();
        gc->player = player;
        gc->levelposnew = spawns;
        gc->maincanvasoff = hud;
        gc->helpbtnz = help;
        for (auto* en : enemies) gc->enemies.emplace_back(en);
        for (auto* p : panels) gc->main_menu.emplace_back(p);
        gc->audio = &c.addComponent<engine::AudioSource>();
        gc->clip1 = engine::AudioClip{kVoice};
        auto addText = [&](const char* name) { return &e.createObject(name).addComponent<engine::Text>(); };
        gc->score = score = addText("score");
        gc->score1 = score1 = addText("score1");
        gc->score2 = score2 = addText("score2");
        gc->enemiesLeft = enemiesLeft = addText("enemiesLeft");
    }

    // Starts level `level` with target `target` in the City and runs the scene's first frame.
    void startLevel(int level, int target) {
        // The level and target are statics that the controller picks up when its scene starts, so
        // they are written before the scene is loaded. The target is independent of the level
        // here: level 0 with target 1 shows "TARGET : 0/1" although no enemy is active.
        mainmenu::currentlevel = level;
        mainmenu::totalEnemy_ = target;
        prefs().setInt("alllevelSelection", 1);
        engine.startScene(1);
        frames(1);
    }

    // Needs enemiesFight, otherwise the component lookup finds no controller to call. The damage
    // of 1000 is meant to kill in a single hit, so one call takes one off the remaining count.
    void kill(int index) { enemies[index]->getComponent<kit::EnemyController>()->takeDamage(1000, {}); }
    bool winShown() const { return panels[0]->activeSelf(); }

    // The seven banner slots, in the order: top-left, top-right, top-centre, bottom-left, bottom-right,
    // bottom-centre, medium.
    std::vector<bool> banners() const {
        return {ads->bannerViewtopLeft->isShown(),     ads->bannerViewtopRight->isShown(),
                ads->bannerViewtopCentre->isShown(),   ads->bannerViewbottomLeft->isShown(),
                ads->bannerViewbottomRight->isShown(), ads->bannerViewbottomCentre->isShown(),
                ads->bannerViewmedium->isShown()};
    }
    void showAllBanners() {
        ads->showBannerTopLeft();
        ads->showBannerTopRight();
        ads->showBannerTopCenter();
        ads->showBannerBottomLeft();
        ads->showBannerBottomRight();
        ads->showBannerBottomCenter();
        ads->showBannerMediums();
    }
    bool interstitialUp() const { return ads->interstitial->isShowing(); }
};

// Read in the slot order of banners(): only the top-left banner is up while a mission runs.
const std::vector<bool> kMissionLayout = {true, false, false, false, false, false, false};
// Top-left, top-right, bottom-right and the medium banner, which is the layout the ad routine
// leaves behind once its interstitial has had its turn.
const std::vector<bool> kFourBannerLayout = {true, true, false, false, true, false, true};

TEST_F(ControllerTest, SceneStartPlacesThePlayerAndActivatesExactlyTheLevelsEnemies) {
    struct Row {
        int level, target, spawn;
        std::set<int> active;
    };
    auto range = [](int first, int last) {
        std::set<int> s;
        for (int i = first; i <= last; ++i) s.insert(i);
        return s;
    };
    const Row rows[] = {
        {1, 1, 2, {0}},
        {2, 2, 0, {22, 23}},
        {3, 3, 1, {23, 24, 25}},
        {12, 4, 0, range(0, 3)},
        {160, 26, 0, range(0, 25)},
        // No catalog entry: the range stays at its initial 0..22.
        {161, 23, 2, range(0, 22)},
        {0, 1, 0, {}},
    };
    // Each pass loads the scene again, so the rows also show that the statics and enemies of the
    // previous level do not leak into the next one.
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        // The log is emptied per row, because the draw is checked by counting logged indexes and
        // the ranges of different levels overlap, as 23 does in levels 2 and 3.
        engine::Log::clear();
        startLevel(row.level, row.target);

        const engine::Transform& spawn = spawns->transform().child(row.spawn);
        EXPECT_EQ(player->transform().position(), spawn.position());
        EXPECT_TRUE(player->transform().rotation().nearlyEquals(spawn.rotation()));
        for (int i = 0; i < kEnemyCount; ++i) {
            EXPECT_EQ(enemies[i]->activeSelf(), row.active.count(i) == 1) << "enemy " << i;
            // The random draw logs every index it activates, once; level 1 draws nothing.
            EXPECT_EQ(engine::Log::count(std::to_string(i)), row.level >= 2 && row.active.count(i) ? 1 : 0);
        }
        // The draw takes its numbers out of this pot, so an empty pot means that the range was
        // used up completely.
        EXPECT_TRUE(gc->numberPot.empty());
        EXPECT_EQ(enemiesLeft->text, "TARGET : 0/" + std::to_string(row.target));
    }
}

TEST_F(ControllerTest, SceneStartResetsTheMissionAndShowsTheHud) {
    prefs().setInt("totalpoints", 120);
    prefs().setInt("playerdied", 10);
    // Frozen time, a pending failure signal and a full set of banners are what an earlier mission
    // can leave behind. They are put in place before the load, so that the checks below prove the
    // start clears them.
    engine.setTimeScale(0);
    showAllBanners();
    startLevel(5, 3);

    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_EQ(prefs().getInt("playerdied"), 0);
    EXPECT_FALSE(panels[1]->activeSelf()) << "the stale failure signal was cleared before the first check";
    EXPECT_TRUE(help->activeSelf());
    EXPECT_EQ(score1->text, "Total Cash 120");
    EXPECT_EQ(score2->text, "Total Score 120");
    EXPECT_EQ(score->text, "Cash Win : 0");
    EXPECT_EQ(enemiesLeft->text, "TARGET : 0/3");
    EXPECT_EQ(gameController::maakiAnkh, 3);
    EXPECT_EQ(gameController::total_, 3);
    EXPECT_EQ(gameController::instance.get(), gc);
    EXPECT_EQ(banners(), kMissionLayout);
}

// A frame is a sixteenth of a second: 95 frames are just under 6 s, the 96th reaches it, and the
// next cue follows 30 * 16 = 480 frames later.
TEST_F(ControllerTest, VoiceCuePlaysAfterSixSecondsThenEveryThirtyOfGameTime) {
    startLevel(2, 2);  // scene start at frame 1
    frames(95);
    EXPECT_EQ(plays(kVoice), 0);
    frames(1);  // 6 s after the start
    EXPECT_EQ(plays(kVoice), 1);
    engine.setTimeScale(0);
    frames(1000);
    EXPECT_EQ(plays(kVoice), 1) << "game time stands still";
    engine.setTimeScale(1);
    frames(479);
    EXPECT_EQ(plays(kVoice), 1);
    frames(1);
    EXPECT_EQ(plays(kVoice), 2);
}

TEST_F(ControllerTest, LastKillWinsThreeSecondsLaterWithProgressCashAndAds) {
    // Set before startLevel so that the builder gives the enemies controllers and bars. Level 3
    // activates 23, 24 and 25, hence the indexes killed below.
    enemiesFight = true;
    prefs().setInt("totalpoints", 100);
    prefs().setInt("citylvl", 2);
    prefs().setInt("Completedscore", 10);
    startLevel(3, 3);
    auto bar = [&](int i) { return enemies[i]->getComponent<EnemyHealthBar>(); };

    kill(23);
    kill(24);
    EXPECT_EQ(gameController::maakiAnkh, 1);
    // Only the kill that brings the remaining count to zero may schedule the win. A timer on an
    // earlier enemy would end the mission too soon.
    EXPECT_FALSE(bar(23)->isInvoking("win") || bar(24)->isInvoking("win"));
    kill(25);
    EXPECT_EQ(gameController::maakiAnkh, 0);
    EXPECT_TRUE(bar(25)->isInvoking("win"));
    EXPECT_FALSE(enemies[25]->findChild("holder")->activeSelf());

    frames(48);  // 3 s: the flag is raised after this frame's update
    EXPECT_FALSE(winShown());
    EXPECT_EQ(plays(kCompleted), 1);
    frames(1);
    ASSERT_TRUE(winShown());
    EXPECT_EQ(engine.timeScale(), 0);
    EXPECT_EQ(prefs().getInt("citylvl"), 3);
    // The old balance, 10 for each of the three kills and a completion bonus of 50 give 180. The
    // "Cash Win" text shows the 30 from the kills without the bonus.
    EXPECT_EQ(prefs().getInt("totalpoints"), 100 + 30 + 50);
    EXPECT_EQ(prefs().getInt("Completedscore"), 15);
    EXPECT_EQ(score1->text, "Total Cash 180");
    EXPECT_EQ(score->text, "Cash Win : 30");
    EXPECT_EQ(enemiesLeft->text, "TARGET : 3/3");
    EXPECT_FALSE(help->activeSelf());
    EXPECT_FALSE(gc->onetime);

    // The ad routine counts frames, also with time frozen.
    frames(20);
    EXPECT_FALSE(interstitialUp());
    frames(1);
    EXPECT_TRUE(interstitialUp());
    frames(10);
    EXPECT_EQ(banners(), kMissionLayout);
    frames(1);
    EXPECT_EQ(banners(), kFourBannerLayout);
}

// The win timer runs on game time: 16 frames are 1 s, the 100 paused frames add nothing, and 32
// more complete the 3 s. The controller then reacts one frame later.
TEST_F(ControllerTest, PausingDuringTheThreeSecondsDelaysTheWinByThePause) {
    enemiesFight = true;
    startLevel(1, 1);
    kill(0);
    frames(16);
    gc->pause();
    frames(100);
    gc->resume();
    frames(32);
    EXPECT_FALSE(winShown());
    frames(1);
    EXPECT_TRUE(winShown());
}

TEST_F(ControllerTest, ACompletionCountsOnlyFromTheHighestCompletedLevelOn) {
    struct Row {
        int location;
        const char* key;
        int stored, level;
        bool counts;
    };
    const Row rows[] = {
        {1, "citylvl", 9, 4, false},
        {1, "citylvl", 4, 4, true},  // replaying the highest completed level counts again
        {2, "desertlvl", 7, 8, true},
        {0, "citylvl", 0, 5, false},  // no location picked
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.stored) + " level " +
                     std::to_string(row.level));
        prefs().setInt(row.key, row.stored);
        prefs().setInt("totalpoints", 500);
        prefs().setInt("Completedscore", 20);
        startLevel(row.level, 2);
        // Written after startLevel, which itself stores location 1 and would overwrite the row's
        // value.
        prefs().setInt("alllevelSelection", row.location);
        // Stands for two kills at 10 each. A completion that counts therefore pays 20 + 50,
        // turning 500 into 570, and raises the completed score by 5 to 25.
        EnemyHealthBar::count = 20;
        // Raising the flag by hand skips the kills and the three second timer; the controller acts
        // on it in the next frame.
        gc->iswin = true;
        frames(1);

        EXPECT_TRUE(winShown());
        EXPECT_EQ(prefs().getInt(row.key), row.counts ? row.level : row.stored);
        EXPECT_EQ(prefs().getInt("totalpoints"), row.counts ? 570 : 500);
        EXPECT_EQ(prefs().getInt("Completedscore"), row.counts ? 25 : 20);
        EXPECT_EQ(score1->text, row.counts ? "Total Cash 570" : "Total Cash 500");
    }
}

TEST_F(ControllerTest, ACompletionBonusStopsAtTheLargestBalanceInsteadOfWrapping) {
    const int top = std::numeric_limits<int>::max();
    prefs().setInt("citylvl", 3);
    // The payout of 20 + 50 would pass the largest int by 60, and the 5 added to the completed
    // score would pass it by 4. Both must stop at the maximum, while the level progress still
    // advances.
    prefs().setInt("totalpoints", top - 10);
    prefs().setInt("Completedscore", top - 1);
    startLevel(4, 2);
    prefs().setInt("alllevelSelection", 1);
    EnemyHealthBar::count = 20;
    gc->iswin = true;
    frames(1);

    EXPECT_EQ(prefs().getInt("citylvl"), 4);
    EXPECT_EQ(prefs().getInt("totalpoints"), top);
    EXPECT_EQ(prefs().getInt("Completedscore"), top);
}

TEST_F(ControllerTest, PauseAndResume) {
    startLevel(2, 2);
    // The pause has to drop this signal. Left at 10, it would open the fail panel on a later
    // update.
    prefs().setInt("playerdied", 10);
    gc->pause();
    EXPECT_EQ(engine.timeScale(), 0);
    EXPECT_TRUE(panels[2]->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(help->activeSelf());
    EXPECT_EQ(prefs().getInt("playerdied"), 0);
    EXPECT_EQ(plays(kClick), 1);

    frames(5);
    // A banner outside the mission layout is put up so that the resume has something to take down.
    ads->showBannerTopRight();
    gc->resume();
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_FALSE(panels[2]->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(help->activeSelf());
    EXPECT_EQ(plays(kClick), 2);
    EXPECT_EQ(banners(), kMissionLayout);
    EXPECT_FALSE(panels[1]->activeSelf());

    // The pause's ad routine runs to its end after the resume.
    frames(15);
    EXPECT_FALSE(interstitialUp());
    frames(1);
    EXPECT_TRUE(interstitialUp());
    frames(11);
    EXPECT_EQ(banners(), kFourBannerLayout);
}

TEST_F(ControllerTest, WinWhileItsPanelIsShownStartsNoSecondAdRoutine) {
    startLevel(2, 2);
    // An open pause panel shows that the first win closes it. The second call then finds the win
    // panel already up and must leave the single running routine alone.
    panels[2]->setActive(true);
    gc->win();
    gc->win();
    EXPECT_EQ(gc->runningRoutines("admobKorvoAdsCall"), 1);
    EXPECT_TRUE(winShown());
    EXPECT_FALSE(panels[2]->activeSelf());
    EXPECT_FALSE(gc->iswin);
}

TEST_F(ControllerTest, FailureSignalOpensTheFailPanelOnceUnlessTheWinCameFirst) {
    startLevel(2, 2);
    prefs().setInt("playerdied", 10);
    frames(1);
    EXPECT_TRUE(panels[1]->activeSelf());
    EXPECT_EQ(plays(kFailed), 1);
    EXPECT_EQ(prefs().getInt("playerdied"), 0);
    EXPECT_EQ(engine.timeScale(), 1) << "a failure does not freeze time";
    EXPECT_FALSE(help->activeSelf());
    EXPECT_EQ(gc->runningRoutines("korvoadmobAdsCall"), 1);
    // The panel is already open, so a second signal must not play the failure sound again.
    prefs().setInt("playerdied", 10);
    frames(1);
    EXPECT_EQ(plays(kFailed), 1);

    // A death in the frame of the win, or in any frame after it, leaves the win panel up.
    startLevel(2, 2);
    // The win flag and the death signal are pending in the same frame, so the outcome depends on
    // the controller handling the win first. The sound count stays at 1 from the first half of the
    // test.
    gc->iswin = true;
    prefs().setInt("playerdied", 10);
    frames(1);
    EXPECT_TRUE(winShown());
    EXPECT_FALSE(panels[1]->activeSelf());
    prefs().setInt("playerdied", 10);
    frames(1);
    EXPECT_TRUE(winShown());
    EXPECT_FALSE(panels[1]->activeSelf());
    EXPECT_EQ(plays(kFailed), 1);
    EXPECT_EQ(gc->runningRoutines("korvoadmobAdsCall"), 0);
}

TEST_F(ControllerTest, NextLevelAfterAWinOpensTheMenusLevelGridWithTimeStillFrozen) {
    startLevel(2, 2);
    gc->iswin = true;
    frames(1);
    gc->nextlevel();
    EXPECT_EQ(prefs().getInt("levelsmenu"), 1);
    EXPECT_EQ(plays(kClick), 1);
    frames(2);  // a background load lands on a later frame
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    // The win froze time and nextlevel does not restore it, so whatever runs in the menu at this
    // point cannot depend on scaled time.
    EXPECT_EQ(engine.timeScale(), 0);
}

TEST_F(ControllerTest, HomeRestartAndSkipWatch) {
    startLevel(2, 2);
    gc->home();
    EXPECT_EQ(prefs().getInt("playerdied"), 0);
    frames(2);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");

    startLevel(2, 2);
    gc->pause();
    // Taken before the restart, so the comparison shows exactly one further load, even though the
    // same scene is active before and after.
    const int loads = engine.scenesLoaded();
    gc->restart();
    EXPECT_EQ(engine.timeScale(), 1);
    frames(2);  // switched at the end of the first frame, started in the second
    EXPECT_EQ(engine.scenesLoaded(), loads + 1);
    EXPECT_EQ(engine.activeSceneName(), "Map_v1");
    EXPECT_EQ(gameController::instance.get(), gc) << "the reloaded scene started again";
    EXPECT_TRUE(help->activeSelf());

    // The fixture sets up banners and an interstitial but no rewarded video, so the request only
    // logs that nothing is ready. The code of 30 is stored all the same.
    gc->skipwatch();
    EXPECT_EQ(prefs().getInt("rewardCash"), 30);
    EXPECT_TRUE(engine::Log::contains("Reward based video ad is not ready yet."));
}

}  // namespace
