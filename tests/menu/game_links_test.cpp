// Link settings: what a settings file may change, and what it may not.
#include "menu/game_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/engine/app_services.h"
#include "platform/engine/log.h"
#include "state/settings_file.h"
#include "support/temp_dir.h"

namespace {

// Two of the six entries are taken over and three are refused: a javascript: address, a file path
// and an address with a space in it. Each refused entry must leave its field equal to the one in
// an untouched GameLinks.
TEST(GameLinksTest, SettingsOverrideOnlyWithWebAddresses) {
    engine::Log::setEcho(false);
    // The count at the end runs over every line in the log, so lines left from earlier would be
    // counted too.
    engine::Log::clear();
    GameLinks defaults;
    GameLinks links;
    links.apply(
        state::parseSettings("this_game = https://example.org/raid\n"
                             "banner_id = something for the ads\n"
                             "more_game_4=http://example.org/four\n"
                             "maker_page = javascript:alert(1)\n"
                             "menu_game_2 = /usr/bin/xterm\n"
                             "more_game_1 = https://example.org/a b\n",
                             "settings.ini"));
    EXPECT_EQ(links.thisGame, "https://example.org/raid");
    // Keys count from 1 and the arrays from 0, so more_game_4 lands in moreGames[3].
    EXPECT_EQ(links.moreGames[3], "http://example.org/four");
    EXPECT_EQ(links.makerPage, defaults.makerPage);
    EXPECT_EQ(links.menuGames[1], defaults.menuGames[1]);
    EXPECT_EQ(links.moreGames[0], defaults.moreGames[0]);
    int warnings = 0;
    for (const auto& line : engine::Log::lines())
        warnings += line.find("kept its default") != std::string::npos;
    // One warning each for maker_page, menu_game_2 and more_game_1; the banner_id entry adds none.
    EXPECT_EQ(warnings, 3);
}

TEST(GameLinksTest, DefaultsAreDistinctWebAddresses) {
    GameLinks links;
    std::vector<std::string> all{links.thisGame, links.makerPage};
    all.insert(all.end(), links.menuGames.begin(), links.menuGames.end());
    all.insert(all.end(), links.moreGames.begin(), links.moreGames.end());
    for (const auto& url : all) EXPECT_TRUE(engine::AppServices::isWebAddress(url)) << url;
    // adjacent_find compares neighbours only, so equal addresses must first be sorted next to each
    // other.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(GameLinksTest, LoadsAFileAndIgnoresAMissingOne) {
    const testing_support::TempDir dir("game-links");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the load.
    std::ofstream(dir / "settings.ini") << "[links]\nmenu_game_3 = https://example.org/three\n";
    GameLinks links;
    links.loadFromFile(dir / "settings.ini");
    // Loading the missing file second shows that it leaves the value already loaded in place.
    links.loadFromFile(dir / "missing.ini");
    EXPECT_EQ(links.menuGames[2], "https://example.org/three");
}

}  // namespace
