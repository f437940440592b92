// The main menu: what its scene start opens, location choice, level launch timing, the weapon chooser
// hand-off, quit confirmation and links.
#include "menu/mainmenu.h"

#include <gtest/gtest.h>

#include <memory>

#include "ads/ads_manager.h"
#include "menu/game_links.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/share/share_plugin.h"
#include "state/keys.h"
#include "support/menu_fixture.h"

namespace keys = state::keys;

namespace {

using MainMenuTest = MenuFixture;

TEST_F(MainMenuTest, FirstRunShowsHomeWithEveryLevelClosed) {
    // The menu start has to bring the clock back to 1, which is checked below.
    engine.setTimeScale(0);  // as a mission may leave it
    mainmenu& m = startMenu();
    EXPECT_TRUE(screenActive(0));
    for (int i : {1, 3, 4, 5, 6}) EXPECT_FALSE(screenActive(i)) << "screen " << i;
    EXPECT_EQ(openLevels(), 0);
    EXPECT_TRUE(m.lvls->transform().child(160).gameObject().getComponent<engine::Button>()->interactable)
        << "only the first 160 children are level buttons";
    EXPECT_EQ(m.levettoptext->text, kTitle);
    EXPECT_EQ(prefs().getInt(keys::Gunz), 1);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(mainmenu::totalEnemy_, 0);
    EXPECT_EQ(engine.app().sleepTimeout(), engine::AppServices::kNeverSleep);
    EXPECT_EQ(m.totalscores->text, "Total Cash 0");
}

// The levelsmenu flag works once: the menu start opens the grid for the stored location and sets
// the flag back to 0, so loading the same scene again lands on the home screen.
TEST_F(MainMenuTest, NextLevelReturnOpensTheGridOnceThenHome) {
    prefs().setInt(keys::alllevelSelection, 2);
    prefs().setInt(keys::desertlvl, 5);
    prefs().setInt(keys::levelsmenu, 1);
    prefs().setInt(keys::totalpoints, 250);
    mainmenu& m = startMenu();
    EXPECT_TRUE(screenActive(1));
    for (int i : {0, 3, 4, 5, 6}) EXPECT_FALSE(screenActive(i)) << "screen " << i;
    // This title is worded differently from the one the desert button sets, which is "Desert
    // Levels 160".
    EXPECT_EQ(m.levettoptext->text, "Desert 160 Levels");
    EXPECT_EQ(prefs().getInt(keys::levelsmenu), 0);
    // Desert progress of 5 opens the five finished levels and the next one, 6 in all.
    EXPECT_EQ(openLevels(), 6);
    EXPECT_EQ(m.totalscores1->text, "Total Cash 250");

    engine.loadScene("MainMenu");
    frames(2);
    EXPECT_TRUE(screenActive(0));
    EXPECT_FALSE(screenActive(1));
}

// A stored resetnow of 100 sends the menu start to screen 3 instead of home, and the value is
// cleared in the same start so that it acts once.
TEST_F(MainMenuTest, ResetSignalOpensTheLocationScreen) {
    prefs().setInt(keys::resetnow, 100);
    startMenu();
    EXPECT_TRUE(screenActive(3));
    for (int i : {0, 1, 4}) EXPECT_FALSE(screenActive(i)) << "screen " << i;
    EXPECT_EQ(prefs().getInt(keys::resetnow), 0);
}

// The buttons are called through member pointers on one menu, so each round also shows that the
// title and code of the round before are replaced.
TEST_F(MainMenuTest, LocationButtonsStoreTheCodeAndTitle) {
    struct Case {
        void (mainmenu::*button)();
        int code;
        const char* title;
    };
    const Case cases[] = {{&mainmenu::city, 1, "City Levels 160"},
                          {&mainmenu::desertlevels, 2, "Desert Levels 160"},
                          {&mainmenu::jungle, 3, "Jungle Levels 160"},
                          {&mainmenu::water, 4, "Beach Levels 160"}};
    mainmenu& m = startMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        m.play();
        (m.*c.button)();
        EXPECT_EQ(prefs().getInt(keys::alllevelSelection), c.code);
        EXPECT_EQ(m.levettoptext->text, c.title);
        EXPECT_TRUE(screenActive(1));
        for (int i : {0, 3, 4, 5}) EXPECT_FALSE(screenActive(i)) << "screen " << i;
        // The grid refreshes with the frame, not inside the button call. No progress is stored for
        // any location, so each opens only its first level.
        frame();
        EXPECT_EQ(openLevels(), 1);
    }
}

TEST_F(MainMenuTest, LevelLaunchCallsTheInterstitialOnFrame21AndLoadsOnFrame31) {
    auto& net = ads_sdk::TestAdNetwork::of(engine);
    net.reset(ads_sdk::TestAdSettings::interactive());
    // The test network moves on only when pumped, so the engine's frames have to drive it for the
    // interstitial to load.
    engine.setNotificationPump([&net](float dt) { net.pump(dt); });
    prefs().setInt(keys::alllevelSelection, 2);
    mainmenu& m = startMenu();
    auto& ads = engine.createObject("AdsManager").addComponent<AdsManager>();
    ads.initAdmobInterstitial("interstitial-unit");
    frames(60);
    // Stops here if the ad is not ready, since the check on frame 21 would then fail for a reason
    // unrelated to launch timing.
    ASSERT_TRUE(ads.interstitial->IsLoaded());

    m.levelselection(12);
    EXPECT_EQ(mainmenu::currentlevel, 12);
    EXPECT_EQ(mainmenu::totalEnemy_, 4);
    EXPECT_TRUE(m.loading->activeSelf());
    // Frames, not game time: a frozen clock must not hold the launch back.
    engine.setTimeScale(0);
    // Frames are counted from levelselection: 20 pass without the ad, the 21st shows it, 9 more
    // make 30 with nextlvl still 0, and the 31st stores the location code 2 and starts the load.
    frames(20);
    EXPECT_FALSE(net.fullScreenShowing());
    frame();
    EXPECT_TRUE(net.fullScreenShowing());
    frames(9);
    EXPECT_EQ(prefs().getInt(keys::nextlvl), 0);
    frame();
    EXPECT_EQ(prefs().getInt(keys::nextlvl), 2);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu") << "a background load never switches in its own frame";
    // The switch comes in a later frame than the load request; the limit of five keeps a load that
    // never finishes from hanging the test.
    for (int i = 0; i < 5 && engine.activeSceneName() == "MainMenu"; ++i) frame();
    EXPECT_EQ(engine.activeSceneName(), "Map_desert");
    net.reset();
}

TEST_F(MainMenuTest, EachLocationLoadsItsScene) {
    const std::pair<int, const char*> cases[] = {
        {1, "Map_v1"}, {2, "Map_desert"}, {3, "Map_jungle"}, {4, "Map_Navi"}};
    for (auto [code, scene] : cases) {
        SCOPED_TRACE(scene);
        prefs().setInt(keys::alllevelSelection, code);
        startMenu().levelselection(1);
        // The load starts on frame 31, which leaves two frames for the scene to switch.
        frames(33);
        EXPECT_EQ(engine.activeSceneName(), scene);
        EXPECT_EQ(prefs().getInt(keys::nextlvl), code);
    }
}

// Valid location codes run from 1 to 4, so 0, 5 and -1 cover both sides of the range. The loading
// screen still appears and the launch routine still runs to its end, but no scene is loaded and
// nextlvl stays 0.
TEST_F(MainMenuTest, LaunchWithoutAValidLocationLoadsNothing) {
    for (int code : {0, 5, -1}) {
        SCOPED_TRACE(code);
        prefs().setInt(keys::alllevelSelection, code);
        mainmenu& m = startMenu();
        m.levelselection(3);
        EXPECT_TRUE(m.loading->activeSelf());
        EXPECT_EQ(m.runningRoutines("adsIniadmob"), 1);
        // 40 frames go well past frame 31, where a valid launch would have started its load.
        frames(40);
        EXPECT_EQ(m.runningRoutines("adsIniadmob"), 0);
        EXPECT_EQ(engine.activeSceneName(), "MainMenu");
        EXPECT_EQ(prefs().getInt(keys::nextlvl), 0);
    }
}

TEST_F(MainMenuTest, TargetCountIsKeptForLevelsOutsideTheCatalog) {
    // The order matters: level 160 sets the count to 26, levels 0 and 161 have no entry and must
    // keep that 26, and level 2 then shows that the count still changes. The current level is
    // stored even when it has no entry.
    const std::pair<int, int> cases[] = {{1, 1}, {160, 26}, {0, 26}, {161, 26}, {2, 2}};
    mainmenu& m = startMenu();
    for (auto [level, expected] : cases) {
        m.levelselection(level);
        EXPECT_EQ(mainmenu::currentlevel, level);
        EXPECT_EQ(mainmenu::totalEnemy_, expected) << "level " << level;
    }
}

TEST_F(MainMenuTest, WeaponChooserPlayLeadsToTheLocationScreen) {
    mainmenu& m = startMenu();
    m.weaponz();
    EXPECT_TRUE(screenActive(5));
    // The chooser hands over through the store: a weaponz value of 10 is picked up by the menu's
    // next frame, which clears it and moves on to screen 3.
    prefs().setInt(keys::weaponz, 10);
    frame();
    EXPECT_EQ(prefs().getInt(keys::weaponz), 0);
    EXPECT_TRUE(screenActive(3));
    for (int i : {0, 1, 4, 5}) EXPECT_FALSE(screenActive(i)) << "screen " << i;
}

TEST_F(MainMenuTest, NoAfterQuitReturnsHomeFromAnyScreen) {
    mainmenu& m = startMenu();
    // Quit is tried from three different starting points, because no() must lead home whichever
    // screen was up before.
    for (void (mainmenu::*from)() : {&mainmenu::play, &mainmenu::city, &mainmenu::backtomain}) {
        (m.*from)();
        m.quit();
        EXPECT_TRUE(screenActive(4));
        for (int i : {0, 1, 3}) EXPECT_FALSE(screenActive(i));
        m.no();
        EXPECT_TRUE(screenActive(0));
        for (int i : {1, 3, 4}) EXPECT_FALSE(screenActive(i));
    }
    // Discards the sounds queued by the calls above, so that the single sound counted below can
    // only come from yes().
    engine.audio().drain();
    m.yes();
    EXPECT_TRUE(engine.app().quitRequested());
    auto sounds = engine.audio().drain();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, "menu-click");
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.3f);
}

TEST_F(MainMenuTest, FlagsSetOnTheSceneRunPlayAndBackEveryFrame) {
    mainmenu& m = startMenu();
    m.city();
    // Only the flag is set and back() is not called; the menu's own frame update has to notice it
    // and leave the grid for screen 3.
    m.isback = true;
    frame();
    EXPECT_TRUE(screenActive(3));
    EXPECT_FALSE(screenActive(1));
}

struct SharedText {
    std::string text, link;
};
// Writes into a SharedText that the test owns, because the plugin itself is moved into the share
// module and can't be read from the test afterwards. The target must outlive the plugin.
struct RecordingShare : share::SharePlugin {
    SharedText* out;
    explicit RecordingShare(SharedText* o) : out(o) {}
    void shareText(const std::string& text, const std::string& link) override { *out = {text, link}; }
};

TEST_F(MainMenuTest, LinksOpenTheirAddressesAndShareHandsOverText) {
    // The expected addresses are read from the engine's own links rather than spelled out, so the
    // test holds when a default address changes.
    const GameLinks& links = GameLinks::of(engine);
    mainmenu& m = startMenu();
    const std::pair<void (mainmenu::*)(), std::string> cases[] = {{&mainmenu::rateus, links.thisGame},
                                                                  {&mainmenu::moreus, links.makerPage},
                                                                  {&mainmenu::ads1, links.menuGames[0]},
                                                                  {&mainmenu::ads2, links.menuGames[1]},
                                                                  {&mainmenu::ads3, links.menuGames[2]}};
    for (auto& [op, url] : cases) {
        (m.*op)();
        EXPECT_EQ(engine.app().lastOpenedUrl(), url);
    }
    SharedText shared;
    share::setPlugin(std::make_unique<RecordingShare>(&shared));
    m.shareus();
    // Takes the plugin out before shared goes out of scope, as it holds a pointer to that local.
    share::setPlugin(nullptr);
    EXPECT_EQ(shared.text, "Iron Viper Raid : ");
    EXPECT_EQ(shared.link, links.thisGame);
}

}  // namespace
