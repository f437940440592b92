// Scripted runs of the game binary through the road of a level, the menus, both gun shops, the rewarded
// videos and the mission HUD, each on its own data directory; and the level launch frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/game_setup.h"
#include "menu/mainmenu.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs_store.h"
#include "state/level_catalog.h"
#include "support/game_binary.h"
#include "support/scene_fixture.h"

using testing_support::runGame;
using testing_support::TempDir;

namespace {

// The game is tested from outside and from inside. The scripted cases seed a store on disk, run
// the game on it once per script, and judge the exit status, the output and the keys left behind.
// GameHarness builds the same game in the test's process, so that a test can step single frames
// and read its state between them. Both start from seedStore(), which has to run before the game
// opens the directory.
struct Key {
    const char* name;
    int value;
};

// A failed ASSERT here leaves only this function, and the calling test carries on. With no keys
// the store is still opened and saved. The local store is gone on return, before the game opens
// the same directory.
void seedStore(const std::filesystem::path& dir, const std::vector<Key>& keys) {
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(dir));
    for (const Key& k : keys) store.setInt(k.name, k.value);
    store.save();
}

struct ScriptedCase {
    // Serves as both the test's name and part of its data directory's, so it must be unique and
    // hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Run in turn on the same data directory, as a player who quits and starts again.
    std::vector<const char*> scripts;
    // Written once, before the first script; later scripts find what the earlier ones left.
    std::vector<Key> seed;
    // The last script must stop at its last step with this: a press of a button that has to be gone.
    const char* lastStepFails = nullptr;
    // Read from the store once every run is over.
    std::vector<Key> after = {};
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const ScriptedCase& c) {
    return os << c.name;
}

// Where a case has a failing last step, the keys read afterwards show that the step changed
// nothing. In GunShopBoughtGunCannotBeBoughtTwice 6000 falls to 3000, one purchase, and the second
// press fails although the cash left would pay for it again.
const ScriptedCase kCases[] = {
    {"RoadOfCityLevelOne", {"road_city_level_1.txt"}, {}},
    {"GunShopFromHomeBuysWithEnoughCashOnly", {"shop_gun_store.txt"}, {{"totalpoints", 3000}}},
    {"GunShopBoughtGunCannotBeBoughtTwice",
     {"shop_gun_store_twice.txt"},
     {{"totalpoints", 6000}},
     "press buygun0: no active button of that name",
     {{"totalpoints", 3000}, {"purchazedfinal1", 1}}},
    {"ChooserBuyPanelBuysTheShownGun", {"shop_gun_chooser.txt"}, {{"totalpoints", 5000}}},
    {"WeaponShopFromHomeStaysInTheMenu", {"shop_weapon_home.txt"}, {{"totalpoints", 3000}}},
    {"WeaponShopFromGridReturnsToTheGrid", {"shop_weapon_grid.txt"}, {{"totalpoints", 3000}}},
    {"ChooserBuyPanelTextForEveryGun",
     {"shop_chooser_prices.txt"},
     {{"purchazedfinal3", 3}, {"purchazedfinal4", 1}}},
    {"RewardedVideoPaysFortyCash", {"reward_cash_video.txt"}, {}},
    {"RewardedVideoSkipsTheFailedMission", {"reward_mission_skip.txt"}, {{"citylvl", 4}}},
    {"GivingUpOffersTheSkipByVideo", {"give_up_skip.txt"}, {{"citylvl", 2}}},
    {"DeathOffersReplayAndHome", {"mission_death_replay_home.txt"}, {}},
    {"KitPauseStopsGameTimeUntilResume", {"mission_pause_resume.txt"}, {}},
    {"GridOpensOnlyTheChosenLocationsLevels",
     {"grid_locations.txt", "grid_locations_restart.txt"},
     {{"citylvl", 50}, {"junglelvl", 3}, {"waterlvl", 159}}},
    {"ChooserWrapsAroundAndPlayLeadsToLocations", {"weapon_chooser_play.txt"}, {}},
    {"SoundOffSurvivesARestart",
     {"sound_off.txt", "sound_off_restart.txt"},
     {},
     "press soundon: no active button of that name",
     {{"soundd", 20}}},
};

class ScriptedRoad : public ::testing::TestWithParam<ScriptedCase> {};

TEST_P(ScriptedRoad, RunsToTheEnd) {
    const ScriptedCase& c = GetParam();
    const TempDir dir(std::string("road-") + c.name);
    seedStore(dir, c.seed);
    for (size_t i = 0; i < c.scripts.size(); ++i) {
        std::string script = std::string(IVR_SOURCE_DIR) + "/tests/scripted_runs/" + c.scripts[i];
        auto r = runGame("--headless --quiet --seed 1 --script " + script + " --data-dir " + dir.string());
        bool last = i + 1 == c.scripts.size();
        if (last && c.lastStepFails) {
            EXPECT_EQ(r.status, 1) << c.scripts[i] << "\n" << r.output;
            EXPECT_NE(r.output.find(c.lastStepFails), std::string::npos) << r.output;
        } else {
            ASSERT_EQ(r.status, 0) << c.scripts[i] << " (IVR_KEEP_TEST_DIRS=1 keeps its data)\n" << r.output;
        }
    }
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(dir));
    for (const Key& k : c.after) EXPECT_EQ(store.getInt(k.name), k.value) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptedRoad, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScriptedCase>& p) { return p.param.name; });

// The whole game in this process, put together as the binary does it, for what a script cannot see;
// frames at the headless runner's frame time, so that frame counts are the binary's.
struct GameHarness : SceneFixture {
    void startGame(std::initializer_list<std::pair<const char*, int>> seed, uint32_t gameSeed = 1) {
        seedStore(seed);
        SceneFixture::startGame({}, gameSeed);
        for (int i = 0; i < 600 && game->activeSceneName() != "MainMenu"; ++i) frames(1);
        ASSERT_EQ(game->activeSceneName(), "MainMenu");
        frames(1);
    }
    void frames(int n) { headlessFrames(n); }
};

TEST_F(GameHarness, LevelPressAsksForTheInterstitialOnFrame21AndLoadsTheSceneOnFrame31) {
    startGame({{"citylvl", 11}});
    press("play");
    press("city");
    frames(1);
    press("Level 12");
    EXPECT_EQ(mainmenu::currentlevel, 12);
    EXPECT_EQ(mainmenu::totalEnemy_, state::targetEnemyCount(12).value());
    EXPECT_NE(e().find("loading"), nullptr);

    auto& ads = ads_sdk::TestAdNetwork::of(e());
    frames(20);
    EXPECT_FALSE(ads.fullScreenShowing());
    frames(1);
    ASSERT_TRUE(ads.fullScreenShowing());
    EXPECT_EQ(ads.fullScreen()->kind, ads_sdk::AdKind::Interstitial);

    frames(9);
    EXPECT_EQ(e().prefs().getInt("nextlvl"), 0);
    EXPECT_EQ(e().activeSceneName(), "MainMenu");
    frames(1);
    EXPECT_EQ(e().prefs().getInt("nextlvl"), 1);
    // A background load: the switch comes at the end of a later frame.
    EXPECT_EQ(e().activeSceneName(), "MainMenu");
    frames(1);
    EXPECT_EQ(e().activeSceneName(), "Map_v1");

    frames(2);
    engine::GameObject* target = e().find("startext");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getComponent<engine::Text>()->text,
              "Target Enemy : " + std::to_string(state::targetEnemyCount(12).value()));
}

TEST_F(GameHarness, SoundSwitchedOffEarlierSilencesTheMenuFromItsFirstFrame) {
    startGame({{"soundd", 20}});
    EXPECT_EQ(e().audio().listenerVolume(), 0.0f);
    press("setting");
    frames(1);
    EXPECT_EQ(e().audio().listenerVolume(), 0.0f);
    EXPECT_EQ(e().find("soundon"), nullptr);
    EXPECT_EQ(e().prefs().getInt("soundd"), 20);
    press("soudoff");
    EXPECT_EQ(e().audio().listenerVolume(), 1.0f);
    EXPECT_EQ(e().prefs().getInt("soundd"), 10);
}

TEST_F(GameHarness, QuitScreenLinksTheFourOtherGamesAndTheNewsCardCanBeDismissed) {
    startGame({});
    ASSERT_NE(e().find("news"), nullptr);
    press("DestroyCurrentPanel");
    frames(1);
    EXPECT_EQ(e().find("news"), nullptr);
    EXPECT_NE(e().find("play"), nullptr);

    press("quit");
    std::set<std::string> opened;
    for (const char* link : {"ads1", "ads2", "ads3", "ads4"}) {
        press(link);
        opened.insert(e().app().lastOpenedUrl());
    }
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened.count(""), 0u);
    press("no");
    EXPECT_NE(e().find("play"), nullptr);
}

}  // namespace
