// Which level buttons open for a location's progress, and the two labels that follow progress and cash.
#include "menu/level_grid.h"

#include <gtest/gtest.h>

#include "menu/achi.h"
#include "menu/autolevelupdate.h"
#include "menu/autoscore_updates.h"
#include "state/keys.h"
#include "support/menu_fixture.h"

namespace keys = state::keys;

namespace {

using LevelGridTest = MenuFixture;

TEST_F(LevelGridTest, ProgressOpensLevelsUpToTheNextOne) {
    // Pairs of stored progress and open levels. The next level after the finished ones is open
    // too, so 19 gives 20; the 160 buttons cap the count, so 160 and 100000 both give 160.
    // Progress of -3 opens nothing.
    const std::pair<int, int> cases[] = {{0, 1},     {19, 20},      {158, 159}, {159, 160},
                                         {160, 160}, {100000, 160}, {-3, 0}};
    for (auto [progress, open] : cases) {
        SCOPED_TRACE(progress);
        prefs().setInt(keys::alllevelSelection, 1);
        prefs().setInt(keys::citylvl, progress);
        mainmenu& m = startMenu();
        EXPECT_EQ(openLevels(), open);
        // Children are counted from 0, so child(160) is the 161st and must stay usable whatever
        // the progress.
        EXPECT_TRUE(m.lvls->transform().child(160).gameObject().getComponent<engine::Button>()->interactable)
            << "the child after the 160th is not a level button";
    }
}

TEST_F(LevelGridTest, PickingAnotherLocationClosesTheGridFirst) {
    prefs().setInt(keys::alllevelSelection, 1);
    prefs().setInt(keys::citylvl, 50);
    prefs().setInt(keys::junglelvl, 3);
    mainmenu& m = startMenu();
    // City progress of 50 opens 51 levels, far more than the jungle's 4, so any city button left
    // open would show in the next count.
    EXPECT_EQ(openLevels(), 51);
    m.back();
    m.jungle();
    frame();
    EXPECT_EQ(openLevels(), 4);
    // Progress earned while the grid is up opens the next level on the next refresh.
    prefs().setInt(keys::junglelvl, 4);
    frame();
    EXPECT_EQ(openLevels(), 5);
}

// City progress is stored but no location is chosen, so the 50 must not be used as a fallback.
TEST_F(LevelGridTest, NoLocationLeavesEveryLevelClosed) {
    prefs().setInt(keys::citylvl, 50);
    startMenu();
    frames(3);
    EXPECT_EQ(openLevels(), 0);
}

TEST_F(LevelGridTest, LevelLabelFollowsLocationAndLaunchedLevel) {
    const std::pair<int, const char*> cases[] = {{1, "City Level 37"},   {2, "Desert Level 37"},
                                                 {3, "Jungle Level 37"}, {4, "Beach Level 37"},
                                                 {0, "unchanged"},       {9, "unchanged"}};
    auto& label = engine.createObject("label").addComponent<engine::Text>();
    engine.createObject("levelname").addComponent<Autolevelupdate>().levelname = &label;
    mainmenu::currentlevel = 37;
    for (auto [code, expected] : cases) {
        // The text is put back before each code, otherwise codes 0 and 9 would show the label of
        // the round before instead of proving that nothing was written.
        label.text = "unchanged";
        prefs().setInt(keys::alllevelSelection, code);
        frame();
        EXPECT_EQ(label.text, expected) << "code " << code;
    }
}

TEST_F(LevelGridTest, CashAndScoreLabelsFollowTheStoreEveryFrame) {
    auto& cash = engine.createObject("cash").addComponent<engine::Text>();
    engine.createObject("cashlabel").addComponent<autoscoreUpdates>().totalScore = &cash;
    // The cash label is handed its text through totalScore, while ACHI is given none and sits on
    // the same object as the score text.
    auto& scoreObject = engine.createObject("score");
    auto& score = scoreObject.addComponent<engine::Text>();
    scoreObject.addComponent<ACHI>();
    // Neither key is stored yet, so the first frame checks that missing values show as 0.
    frame();
    EXPECT_EQ(cash.text, "Total Cash : 0");
    EXPECT_EQ(score.text, "0");
    prefs().setInt(keys::totalpoints, 1234);
    prefs().setInt(keys::Completedscore, 45);
    frame();
    EXPECT_EQ(cash.text, "Total Cash : 1234");
    EXPECT_EQ(score.text, "45");
}

}  // namespace
