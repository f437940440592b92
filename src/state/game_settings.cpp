// Ad ids from the settings file.
#include "state/game_settings.h"

#include "platform/engine/engine.h"

// Replaces the compiled-in ad ids with those named in the settings entries; unknown keys have no
// effect.
GameSettings& GameSettings::of(engine::Engine& engine) {
    return engine.service<GameSettings>();
}

void GameSettings::apply(const std::vector<state::SettingEntry>& entries) {
    for (const auto& e : entries) {
        // An empty value keeps the id already held; a repeated key ends with its last non-empty
        // value.
        if (e.value.empty()) continue;
        if (e.key == "banner_id") bannerId = e.value;
        if (e.key == "interstitial_id") interstitialId = e.value;
        if (e.key == "rewarded_video_id") rewardedVideoId = e.value;
        if (e.key == "video_game_id") videoGameId = e.value;
    }
}
