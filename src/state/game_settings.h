// The ad networks' unit ids and the video network's game id: compiled-in defaults (the networks'
// public test ids), replaced by the settings file when it names them.
#pragma once

#include <string>
#include <vector>

#include "state/settings_file.h"

namespace engine {
class Engine;
}

struct GameSettings {
    std::string bannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string interstitialId = "ca-app-pub-3940256099942544/1033173712";
    std::string rewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
    std::string videoGameId = "1486550";

    // The ids of the game running in `engine`.
    static GameSettings& of(engine::Engine& engine);
    // Takes the entries it knows (banner_id, interstitial_id, rewarded_video_id, video_game_id).
    void apply(const std::vector<state::SettingEntry>& entries);
};
