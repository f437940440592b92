// The web addresses the menus open (this game's store page, the maker's page, the maker's other games),
// with compiled-in defaults that a settings file may override.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "state/settings_file.h"

namespace engine {
class Engine;
}

struct GameLinks {
    std::string thisGame = "https://play.google.com/store/apps/details?id=com.ironviper.raid";
    std::string makerPage = "https://play.google.com/store/apps/dev?id=IronViperGames";
    // The main menu's ads1..ads3.
    std::array<std::string, 3> menuGames{
        "https://play.google.com/store/apps/details?id=com.ironviper.desertstorm",
        "https://play.google.com/store/apps/details?id=com.ironviper.junglestrike",
        "https://play.google.com/store/apps/details?id=com.ironviper.navalassault",
    };
    // The more-games panel's ads1..ads4.
    std::array<std::string, 4> moreGames{
        "https://play.google.com/store/apps/details?id=com.ironviper.skysniper",
        "https://play.google.com/store/apps/details?id=com.ironviper.tankbattle",
        "https://play.google.com/store/apps/details?id=com.ironviper.citycommando",
        "https://play.google.com/store/apps/details?id=com.ironviper.frontlinehero",
    };

    // The addresses of the game running in `engine`, which every screen reads.
    static GameLinks& of(engine::Engine& engine);

    // Reads the settings file (keys this_game, maker_page, menu_game_1..3, more_game_1..4); a missing
    // file changes nothing.
    void loadFromFile(const std::filesystem::path& path);
    // Takes the entries it knows. A value that is not an http(s) address keeps the default and logs a
    // warning; unknown keys belong to other settings and are ignored.
    void apply(const std::vector<state::SettingEntry>& entries);
};
