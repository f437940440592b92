// Game assembly shared by every front end.
#include "app/headless/game_setup.h"

#include "menu/game_links.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/log.h"
#include "scenes/build_list.h"
#include "state/game_settings.h"
#include "state/settings_file.h"

namespace app {

// Readies an engine for play in a fixed order: the progress store is opened and the settings
// applied, then the ads are reset and hooked in, and the first scene starts last, so it finds all
// of that in place. The settings file sits in the same directory as the progress store, and the
// result of the setup is that of starting the scene.
std::filesystem::path dataDirectory(const Options& options) {
    return options.dataDir.empty() ? engine::PrefsStore::defaultDirectory()
                                   : std::filesystem::path(options.dataDir);
}

bool setupGame(engine::Engine& engine, const Options& options, bool autoCloseAds) {
    std::filesystem::path dir = dataDirectory(options);
    engine.prefs().open(dir);

    std::filesystem::path settingsPath = dir / "settings.ini";
    // Read once: each reader takes its own keys, and a fault in the file is reported once.
    const std::vector<state::SettingEntry> settings = state::readSettingsFile(settingsPath);
    GameSettings::of(engine).apply(settings);
    GameLinks::of(engine).apply(settings);

    auto& ads = ads_sdk::TestAdNetwork::of(engine);
    ads_sdk::TestAdSettings adSettings =
        autoCloseAds ? ads_sdk::TestAdSettings::headless() : ads_sdk::TestAdSettings::interactive();
    adSettings.seed = options.seed;
    ads.reset(adSettings);
    // Both callbacks hold the ad network by reference, so it has to live as long as the engine may
    // call them.
    engine.setNotificationPump([&ads](float realSeconds) { ads.pump(realSeconds); });
    engine.setSuspendQuery([&ads] { return ads.fullScreenShowing(); });

    engine.setBuildList(scenes::buildList());
    return engine.startScene(scenes::kFirstScene);
}

}  // namespace app
