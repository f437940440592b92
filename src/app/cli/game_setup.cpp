// Game assembly shared by every front end.
#include "app/cli/game_setup.h"

#include <cstdio>

#include "menu/game_links.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/log.h"
#include "scenes/build_list.h"
#include "scenes/sounds.h"
#include "state/game_settings.h"
#include "state/settings_file.h"
#include "state/stored_values.h"

namespace app {

std::filesystem::path dataDirectory(const Options& options) {
    return options.dataDir.empty() ? engine::PrefsStore::defaultDirectory()
                                   : std::filesystem::path(options.dataDir);
}

int lockDataDirectory(InstanceLock& lock, const Options& options) {
    const std::filesystem::path dir = dataDirectory(options);
    switch (lock.acquire(dir)) {
        case InstanceLock::Result::Acquired:
            return 0;
        case InstanceLock::Result::HeldElsewhere: {
            // The holder's id can be empty, for instance when the lock file could be locked by the
            // other copy but held no id yet; the message then leaves the process out.
            const std::string who = lock.holder().empty() ? "" : " (process " + lock.holder() + ")";
            std::fprintf(stderr,
                         "iron-viper-raid: already running on %s%s; quit that copy first, or give this one "
                         "another --data-dir\n",
                         std::filesystem::absolute(dir).c_str(), who.c_str());
            return kAlreadyRunningStatus;
        }
        case InstanceLock::Result::Unavailable:
            // Without a writable directory nothing can be saved there, so nothing can be overwritten.
            engine::Log::warning("data directory " + dir.string() + " cannot be locked: " + lock.error());
            return 0;
    }
    return 0;
}

int savedRunStatus(engine::Engine& engine, int status) {
    engine::PrefsStore& prefs = engine.prefs();
    // Saves first, so the test below judges the final state of the store. Either a reported
    // problem or changes still pending counts as not saved.
    prefs.save();
    if (prefs.saveProblem().empty() && !prefs.hasPendingChanges()) return status;
    const std::string why = prefs.saveProblem().empty() ? "Progress is not saved" : prefs.saveProblem();
    std::fprintf(stderr, "iron-viper-raid: %s; what this run did is not in %s\n", why.c_str(),
                 prefs.filePath().c_str());
    // A finished run with status 0 becomes 4, while a failed one with status 1 stays 1, so the
    // earlier failure is not hidden.
    return status == 0 ? kNotSavedStatus : status;
}

bool setupGame(engine::Engine& engine, const Options& options, bool autoCloseAds) {
    scenes::registerSounds();
    std::filesystem::path dir = dataDirectory(options);
    engine.prefs().open(dir);
    // Needs the store opened just above, since it works on the values kept there.
    state::settleStoredValues(engine.prefs());

    std::filesystem::path settingsPath = dir / state::kSettingsFileName;
    // Read once: each reader takes its own keys, and a fault in the file is reported once.
    const std::vector<state::SettingEntry> settings = state::readSettingsFile(settingsPath);
    GameSettings::of(engine).apply(settings);
    GameLinks::of(engine).apply(settings);

    auto& ads = ads_sdk::TestAdNetwork::of(engine);
    ads_sdk::TestAdSettings adSettings =
        autoCloseAds ? ads_sdk::TestAdSettings::headless() : ads_sdk::TestAdSettings::interactive();
    // The run's seed has to be in the settings before reset() receives them.
    adSettings.seed = options.seed;
    ads.reset(adSettings);
    // Both callbacks refer to the network object itself, not to the local name `ads`, so they stay
    // valid after this function returns for as long as that network exists.
    engine.setNotificationPump([&ads](float realSeconds) { ads.pump(realSeconds); });
    engine.setSuspendQuery([&ads] { return ads.fullScreenShowing(); });

    engine.setBuildList(scenes::buildList());
    // Comes last so that the store, settings, ads and build list are in place when the first scene
    // starts. Its result is the only failure this function reports to its caller.
    return engine.startScene(scenes::kFirstScene);
}

}  // namespace app
