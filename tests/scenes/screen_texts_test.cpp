// The words the screens show, read off the real scenes: each screen's cash and price texts with its own
// prefix and the amount in plain decimal, the mission's counters, the shops' gun states, and the level
// and location titles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/scene_fixture.h"

namespace keys = state::keys;

namespace {

// Plays the real game to a screen and compares the words on it with literal strings. In the first
// test each case gets a new game: its saved keys are stored, a reach function drives the game to
// the screen, and the texts are looked up by screen and object name. The data folder is removed
// between cases so that stored keys do not carry over. The second test keeps one game running with
// the chooser open and changes the saved keys under it, so it relies on the panel being refreshed
// as frames run.
struct ScreenText {
    const char* screen;  // the panel or scene object the text sits in
    const char* object;
    std::string reads;
};

struct Case {
    const char* what;
    // The saved keys before the game starts, and the launch values of the level being played.
    std::vector<std::pair<const char*, int>> store;
    // Naming the struct here also declares it in this namespace, which lets the table type come
    // before the fixture it drives.
    std::function<void(struct ScreenTexts&)> reach;
    std::vector<ScreenText> texts;
};

struct ScreenTexts : SceneFixture {
    // The text object `name` inside `screen`, active or not: several screens reuse an object's name.
    const engine::Text* textIn(std::string_view screen, std::string_view name) const {
        // The walk up the parents starts at the object itself, and any ancestor's name may match,
        // however far up. The first match in object order decides: if that object has no Text
        // component the result is null, and the search does not go on.
        for (const auto& o : game->objects()) {
            if (o->isDestroyed() || o->name() != name) continue;
            for (engine::Transform* t = &o->transform(); t; t = t->parent())
                if (t->gameObject().name() == screen) return o->getComponent<engine::Text>();
        }
        return nullptr;
    }
    // A failed assertion leaves this helper but not its caller, so the presses that follow in a
    // reach function are still tried. The frames afterwards give the game time to act on the press
    // before a text is read.
    void press(const char* button) {
        ASSERT_TRUE(e().ui().pressByName(button)) << button;
        frames();
    }
    void toMenu() {
        seconds(6);  // the splash hands over to the main menu
        ASSERT_EQ(e().activeSceneName(), "MainMenu");
        frames();
    }
    // Goes straight into the mission scene without the menu. The level is chosen before the scene
    // is entered, because the labels read there name that location and level.
    void toMission(int location, int level, const char* scene) {
        chooseLevel(location, level);
        enterScene(scene);
        frames(2);
    }
};

TEST_F(ScreenTexts, EveryScreenReadsItsOwnWords) {
    // The wording is not uniform, so each string is spelled out: the menu reads "Jungle 160
    // Levels" for a saved location, while a location just pressed reads "City Levels 160". The
    // target for Desert level 37 comes from the level catalog instead of a fixed number.
    const Case cases[] = {
        {"a mission of City level 1 with 500 cash",
         {{keys::totalpoints, 500}},
         [](ScreenTexts& f) { f.toMission(1, 1, "Map_v1"); },
         {{"WinPanel", "score", "Cash Win : 0"},
          {"WinPanel", "score1", "Total Cash 500"},
          {"maincanvasoff", "score2", "Total Score 500"},
          {"maincanvasoff", "enemiesLeft", "TARGET : 0/1"},
          {"maincanvasoff", "levelLabel", "City Level 1"},
          {"BriefingPanel", "startext", "Target Enemy : 1"}}},
        {"a mission of Desert level 37",
         {{keys::totalpoints, 0}},
         [](ScreenTexts& f) { f.toMission(2, 37, "Map_desert"); },
         {{"maincanvasoff", "levelLabel", "Desert Level 37"},
          {"maincanvasoff", "score2", "Total Score 0"},
          {"BriefingPanel", "startext",
           "Target Enemy : " + std::to_string(state::targetEnemyCount(37).value_or(0))}}},
        {"the menu with 1234 cash, Jungle last picked",
         {{keys::totalpoints, 1234}, {keys::alllevelSelection, 3}},
         [](ScreenTexts& f) { f.toMenu(); },
         {{"Home", "totalscores1", "Total Cash 1234"}, {"LevelGrid", "levettoptext", "Jungle 160 Levels"}}},
        {"the level grid and its shop with 1234 cash",
         {{keys::totalpoints, 1234}},
         [](ScreenTexts& f) {
             f.toMenu();
             f.press("play");
             f.press("city");
             f.press("storedd");
         },
         {{"LevelGrid", "autoscore", "Total Cash : 1234"},
          {"LevelGrid", "levettoptext", "City Levels 160"},
          {"WeaponShopQuick", "totalScore", "1234"}}},
        {"the gun shop with 1234 cash",
         {{keys::totalpoints, 1234}},
         [](ScreenTexts& f) {
             f.toMenu();
             f.press("gunpanel");
         },
         {{"GunShop", "pricegun", "Total Score : 1234"}}},
        {"the weapon chooser",
         {},
         [](ScreenTexts& f) {
             // Nothing is stored here, and the panel is expected to read as it does for Gunz 1 in
             // the table of the next test.
             f.toMenu();
             f.press("weaponz");
         },
         {{"cashInapp", "pricegun", "FREE TO USE"}}},
        {"Beach picked on the location screen",
         {},
         [](ScreenTexts& f) {
             f.toMenu();
             f.press("play");
             f.press("water");
         },
         {{"LevelGrid", "levettoptext", "Beach Levels 160"}}},
        {"a City level launched from the grid",
         {{keys::citylvl, 4}},
         [](ScreenTexts& f) {
             // Launches by the buttons instead of chooseLevel(), so the title on the loading panel
             // has to come from the grid's own launch.
             f.toMenu();
             f.press("play");
             f.press("city");
             f.press("Level 5");
         },
         {{"loading", "levelLabel", "City Level 5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startGame();
        // The keys go in once the game exists but before it is driven anywhere, so the screens
        // reached find them already set.
        for (const auto& [key, value] : c.store) prefs().setInt(key, value);
        c.reach(*this);
        for (const ScreenText& t : c.texts) {
            const engine::Text* shown = textIn(t.screen, t.object);
            // A missing object ends the whole test, since the next line reads through the pointer.
            // A wrong text is only recorded, and the remaining texts are still compared.
            ASSERT_NE(shown, nullptr) << t.screen << "/" << t.object;
            EXPECT_EQ(shown->text, t.reads) << t.screen << "/" << t.object;
        }
        // The game quits before its folder is deleted, so the next case starts without this one's
        // cash or level keys.
        quitGame();
        std::filesystem::remove_all(dataDir);
    }
}

// The chooser's buy panel follows the gun the chooser shows: its price, free, or bought.
TEST_F(ScreenTexts, TheChoosersBuyPanelNamesTheShownGunsPriceOrState) {
    struct Row {
        int gunz;
        const char* ownedKey;
        int ownedValue;
        const char* reads;
    };
    // Owning takes the right value and not just a set key: gun 4 with purchazedfinal4 at 1 still
    // shows its price, and with 4 it reads "Purchased". Gun 0 is recorded in purchazedfinal1 with
    // the value 1.
    const Row rows[] = {
        {0, nullptr, 0, "Price : 3000"},
        {1, nullptr, 0, "FREE TO USE"},
        {2, nullptr, 0, "Price : 5000"},
        {3, nullptr, 0, "Price : 10000"},
        {4, nullptr, 0, "Price : 15000"},
        {5, nullptr, 0, "Price : 20000"},
        {6, nullptr, 0, "Price : 25000"},
        {0, keys::purchazedfinal1, 1, "Purchased"},
        {4, keys::purchazedfinal4, 1, "Price : 15000"},
        {4, keys::purchazedfinal4, 4, "Purchased"},
    };
    startGame();
    toMenu();
    press("weaponz");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.gunz) + (row.ownedKey ? std::string(" ") + row.ownedKey : ""));
        // One game serves all rows, so the keys are zeroed each time. Otherwise the purchase in an
        // earlier row would still count in a later one.
        for (int n = 1; n <= 6; ++n) prefs().setInt(keys::purchazedfinal(n), 0);
        if (row.ownedKey) prefs().setInt(row.ownedKey, row.ownedValue);
        prefs().setInt(keys::Gunz, row.gunz);
        frames();
        const engine::Text* price = textIn("cashInapp", "pricegun");
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->text, row.reads);
    }
}

}  // namespace
