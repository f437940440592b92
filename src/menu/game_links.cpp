// Link settings: the defaults and how the settings file overrides them.
#include "menu/game_links.h"

#include <string_view>

#include "platform/engine/app_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

// Returns a pointer into links itself, so writing through it changes the setting in place; null
// means the key is not a link setting.
std::string* slotFor(GameLinks& links, std::string_view key) {
    if (key == "this_game") return &links.thisGame;
    if (key == "maker_page") return &links.makerPage;
    // Keys count from 1 and the array from 0: menu_game_1 is menuGames[0] and menu_game_3 is
    // menuGames[2]. The whole key must match, so menu_game_4 and menu_game_01 find nothing.
    for (size_t i = 0; i < links.menuGames.size(); ++i)
        if (key == "menu_game_" + std::to_string(i + 1)) return &links.menuGames[i];
    for (size_t i = 0; i < links.moreGames.size(); ++i)
        if (key == "more_game_" + std::to_string(i + 1)) return &links.moreGames[i];
    return nullptr;
}

}  // namespace

GameLinks& GameLinks::of(engine::Engine& engine) {
    return engine.service<GameLinks>();
}

void GameLinks::loadFromFile(const std::filesystem::path& path) {
    apply(state::readSettingsFile(path));
}

void GameLinks::apply(const std::vector<state::SettingEntry>& entries) {
    // Entries are applied in order, so when a key appears twice the last accepted address wins.
    for (const auto& e : entries) {
        std::string* slot = slotFor(*this, e.key);
        if (!slot) continue;
        // The address goes to the desktop's opener, so only plain web addresses are taken.
        if (!engine::AppServices::isWebAddress(e.value)) {
            engine::Log::warning(e.where + e.key + " kept its default: \"" + e.value +
                                 "\" is not an http or https address");
            continue;
        }
        *slot = e.value;
    }
}
